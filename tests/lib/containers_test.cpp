// Vector, Matrix and the error report.
#include <gtest/gtest.h>

#include <utility>

#include <cstdint>
#include <new>
#include <string>

#include "lib/matrix.h"
#include "lib/report_error.h"
#include "lib/vector.h"

using orvane::Matrix;
using orvane::Vector;

// A zero or negative count is reported back unchanged as the length, -5 included, and the copy and
// fill constructors must accept it as well.
TEST(Vector, CountsOfZeroAndBelowAreKeptWithoutStorage) {
  for (int32_t n : {0, -5}) {
    Vector<double> v(n);
    EXPECT_EQ(v.length(), n);
    Vector<double> copy(v);
    EXPECT_EQ(copy.length(), n);
    Vector<int32_t> filled(n, 7);
    EXPECT_EQ(filled.length(), n);
  }
}

TEST(Vector, SizeAndValueFillsEveryElement) {
  Vector<double> v(4, 0.0);
  ASSERT_EQ(v.length(), 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(v[i], 0.0);
}

TEST(Vector, CopiesAreDeep) {
  Vector<int64_t> source(3);
  for (int32_t i = 0; i < 3; ++i) source[i] = 10 + i;
  Vector<int64_t> copy(source);
  copy[1] = -1;
  EXPECT_EQ(source[1], 11);
  EXPECT_EQ(copy[0], 10);
  EXPECT_EQ(copy[2], 12);
  // Distinct addresses of element 0 show that the copy holds its own elements rather than sharing
  // the source's.
  EXPECT_NE(&copy[0], &source[0]);
}

TEST(Matrix, RowsWithoutColumnsAndColumnsWithoutRows) {
  Matrix<double> noRows(0, 4);
  EXPECT_EQ(noRows.rows(), 0);
  EXPECT_EQ(noRows.cols(), 4);
  Matrix<double> noRowsCopy(noRows);
  EXPECT_EQ(noRowsCopy.rows(), 0);
  EXPECT_EQ(noRowsCopy.cols(), 4);

  for (int32_t m : {0, -2}) {
    Matrix<double> noColumns(3, m);
    EXPECT_EQ(noColumns.rows(), 3);
    EXPECT_EQ(noColumns.cols(), m);
    // With no columns there is no element for a row to point at, so every row pointer is null in
    // the matrix and in its copy.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(noColumns[i], nullptr);
    const Matrix<double> copy(noColumns);
    EXPECT_EQ(copy.rows(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(copy[i], nullptr);
  }
}

TEST(Matrix, RowsAreContiguousInOneBlock) {
  Matrix<double> a(3, 4);
  // In a 3 x 4 matrix, row 1 starts one element after row 0's last (column 3), and row 2 starts 2
  // * 4 = 8 elements after row 0.
  EXPECT_EQ(&a[1][0], &a[0][3] + 1);
  EXPECT_EQ(a[2], a[0] + 8);
}

TEST(Matrix, CopiesAreDeepAndKeepEveryElement) {
  Matrix<int32_t> source(2, 3);
  for (int32_t i = 0; i < 2; ++i) {
    for (int32_t j = 0; j < 3; ++j) source[i][j] = 10 * i + j;
  }
  Matrix<int32_t> copy(source);
  copy[1][2] = -1;
  EXPECT_EQ(source[1][2], 12);
  const Matrix<int32_t>& view = copy;
  for (int32_t i = 0; i < 2; ++i) {
    for (int32_t j = 0; j < 3; ++j) {
      // Element (1,2) is skipped because the copy now holds -1 there.
      if (i != 1 || j != 2) {
        EXPECT_EQ(view[i][j], 10 * i + j);
      }
    }
  }
  EXPECT_NE(copy[0], source[0]);
}

// Spare elements sit right after the last row, in the same block; a move
// hands the block (spare included) over and leaves the source empty. Run
// under AddressSanitizer, writing every spare element and destroying both
// checks the block's size and its single release.
TEST(Matrix, SpareElementsFollowTheRowsAndMoveWithThem) {
  // The third argument asks for 5 spare elements after the 3 x 2 = 6 row elements.
  Matrix<double> a(3, 2, 5);
  ASSERT_EQ(a.spareLength(), 5);
  EXPECT_EQ(a.spareElements(), &a[2][1] + 1);
  for (int32_t k = 0; k < 5; ++k) a.spareElements()[k] = k;
  a[1][1] = 7.0;
  Matrix<double> b(std::move(a));
  // The moved-from source reports no rows and no spare block.
  EXPECT_EQ(a.rows(), 0);
  EXPECT_EQ(a.spareElements(), nullptr);
  EXPECT_EQ(b[1][1], 7.0);
  EXPECT_EQ(b.spareElements()[4], 4.0);
  Matrix<double> c(1, 1);
  c = std::move(b);  // c's own block is released
  EXPECT_EQ(c.rows(), 3);
  EXPECT_EQ(c.spareLength(), 5);
  EXPECT_EQ(c.spareElements()[3], 3.0);
  // No elements, no spare: nothing to put it after.
  for (const auto& shape : {std::pair<int32_t, int32_t>{0, 4}, {4, 0}}) {
    // Either dimension being zero drops the 8 requested spare elements.
    Matrix<double> none(shape.first, shape.second, 8);
    EXPECT_EQ(none.spareLength(), 0);
    EXPECT_EQ(none.spareElements(), nullptr);
  }
}

TEST(Matrix, AShapeBeyondMemoryFailsAsAnAllocationFailure) {
  // 2147483647^2 elements: formed in 32 bits the count would wrap to 1.
  EXPECT_THROW(Matrix<double>(INT32_MAX, INT32_MAX), std::bad_alloc);
  // 1600000000^2 = 2.56e18 elements fit in 64 bits, but at 8 bytes each they come to more than
  // 2^64 bytes, and this too must end in bad_alloc.
  EXPECT_THROW(Matrix<double>(1600000000, 1600000000), std::bad_alloc);
}

namespace {

// The assignment after ReportError lets the test see whether ReportError ever returns.
int32_t ReportAndContinue(int32_t* reached) {
  orvane::ReportError("LUdcmp::solve bad sizes", "lib/ludcmp.h", 60);
  *reached = 1;  // never runs
  return 0;
}

}  // namespace

TEST(ReportError, PrintsTwoLinesThenThrowsTheInteger1) {
  int32_t reached = 0;
  testing::internal::CaptureStdout();
  try {
    ReportAndContinue(&reached);
    ADD_FAILURE() << "ReportError returned";
  } catch (int code) {
    EXPECT_EQ(code, 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: LUdcmp::solve bad sizes\n     in file lib/ludcmp.h at line 60\n");
  // Still 0 after the catch, so the statement following ReportError never ran.
  EXPECT_EQ(reached, 0);
}

TEST(ReportError, NamesTheFileRelativeToTheSourceTree) {
  testing::internal::CaptureStdout();
  // One more than the current line is the line of the call below, where __LINE__ is expanded.
  const int32_t line = __LINE__ + 1;
  EXPECT_THROW(orvane::ReportError("x", __FILE__, __LINE__), int);
  // The expected path begins at tests/, however much longer the path that __FILE__ expands to may
  // be.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: x\n     in file tests/lib/containers_test.cpp at line " + std::to_string(line) +
                "\n");
}
