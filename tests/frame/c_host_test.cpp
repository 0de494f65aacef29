/*
 * Runs the plain C host's checks; nonzero is the first failed check's number.
 */
#include <gtest/gtest.h>

extern "C" int orvane_c_host_check(void);

TEST(CHost, CallsThroughThePublicHeaderFromC) { EXPECT_EQ(orvane_c_host_check(), 0); }
