// Large blocks: both sides of the 4 MiB threshold are usable to their last
// byte and given back the way they were taken (the sanitizer build checks
// the pairing), and large ones sit on 2 MiB boundaries.
#include "util/large_block.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lib/matrix.h"

TEST(LargeBlock, EitherSideOfTheThresholdIsUsableAndGivenBack) {
  const std::size_t mib = std::size_t(1) << 20;
  for (std::size_t bytes : {std::size_t(1), 4 * mib - 8, 4 * mib, 9 * mib + 5}) {
    void* block = orvane::AllocateLargeBlock(bytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5a, bytes);
    EXPECT_EQ(static_cast<unsigned char*>(block)[bytes - 1], 0x5a);
    if (bytes >= 4 * mib) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (2 * mib), 0u);
    }
    orvane::FreeLargeBlock(block, bytes);
  }
}

TEST(LargeBlock, MatricesOnLargeBlocksKeepTheirRowLayout) {
  // 1100 x 1100 doubles: 9.2 MiB, on large pages where the system has them.
  orvane::Matrix<double> a(1100, 1100);
  for (int32_t i = 0; i < a.rows(); ++i) {
    EXPECT_EQ(a[i], a[0] + static_cast<std::ptrdiff_t>(i) * 1100);
  }
  a[1099][1099] = 2.5;
  const orvane::Matrix<double> copy(a);
  EXPECT_EQ(copy[1099][1099], 2.5);
}
