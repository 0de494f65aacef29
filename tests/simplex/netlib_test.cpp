// Simplex on three small problems of the Netlib LP test set, against their
// published optimal values. The MPS files are embedded by the build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lp_problem.h"
#include "orvane.h"

namespace {

struct NetlibFile {
  const char* name;
  const char* mps;
};

const NetlibFile kNetlibFiles[] = {
#include "netlib_data.inc"
};

// A minimal reader for the MPS files above (free format suffices for them:
// rows N, L, G, E; COLUMNS; RHS; upper bounds; no RANGES). The minimisation
// of c.x becomes the maximisation of -c.x, an upper bound x <= u becomes a
// row of its own (the bound rows come first, in the order of the BOUNDS
// section, then the problem's rows), and each L or G row gets a slack or
// surplus column after the problem's own columns, in the order of the rows.
lptest::LpProblem ReadMps(const std::string& text) {
  std::istringstream in(text);
  std::string line, section, objective;
  std::map<std::string, int32_t> rowIndex, columnIndex;
  std::vector<char> rowType;
  std::vector<std::map<int32_t, double>> columns;
  std::vector<double> cost;
  std::map<int32_t, double> rhs;
  size_t problemRows = 0;  // rows before the bound rows; 0 until a bound is read
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '*') continue;
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string t; fields >> t;) f.push_back(t);
    if (line[0] != ' ') {
      section = f.empty() ? "" : f[0];
      continue;
    }
    if (section == "ROWS") {
      if (f[0] == "N") {
        objective = f[1];
      } else {
        rowIndex[f[1]] = static_cast<int32_t>(rowType.size());
        rowType.push_back(f[0][0]);
      }
    } else if (section == "COLUMNS") {
      if (columnIndex.count(f[0]) == 0) {
        columnIndex[f[0]] = static_cast<int32_t>(columns.size());
        columns.emplace_back();
        cost.push_back(0.0);
      }
      const int32_t j = columnIndex[f[0]];
      for (size_t k = 1; k + 1 < f.size(); k += 2) {
        const double value = std::strtod(f[k + 1].c_str(), nullptr);
        if (f[k] == objective) {
          cost[static_cast<size_t>(j)] = value;
        } else {
          columns[static_cast<size_t>(j)][rowIndex.at(f[k])] = value;
        }
      }
    } else if (section == "RHS") {
      for (size_t k = f.size() % 2; k + 1 < f.size(); k += 2) {
        if (f[k] != objective) rhs[rowIndex.at(f[k])] = std::strtod(f[k + 1].c_str(), nullptr);
      }
    } else if (section == "BOUNDS") {
      if (problemRows == 0) problemRows = rowType.size();
      EXPECT_EQ(f[0], "UP") << "bound type not read: " << line;
      const int32_t row = static_cast<int32_t>(rowType.size());
      rowType.push_back('L');
      columns[static_cast<size_t>(columnIndex.at(f[2]))][row] = 1.0;
      rhs[row] = std::strtod(f[3].c_str(), nullptr);
    }
  }

  const size_t m = rowType.size();
  if (problemRows == 0) problemRows = m;
  // Row r of the file (bounds numbered after the problem's rows) becomes row
  // place[r] of the programme.
  const size_t boundRows = m - problemRows;
  std::vector<size_t> place(m);
  for (size_t r = 0; r < m; ++r) place[r] = r < problemRows ? boundRows + r : r - problemRows;
  std::vector<double> c;
  std::vector<std::vector<double>> rows(m);
  for (size_t j = 0; j < columns.size(); ++j) {
    c.push_back(-cost[j]);
    for (size_t r = 0; r < m; ++r) {
      const auto entry = columns[j].find(static_cast<int32_t>(r));
      rows[place[r]].push_back(entry == columns[j].end() ? 0.0 : entry->second);
    }
  }
  std::vector<char> typeAt(m);
  for (size_t r = 0; r < m; ++r) typeAt[place[r]] = rowType[r];
  for (size_t i = 0; i < m; ++i) {
    if (typeAt[i] == 'E') continue;
    c.push_back(0.0);
    for (size_t r = 0; r < m; ++r) rows[r].push_back(r != i ? 0.0 : typeAt[i] == 'L' ? 1.0 : -1.0);
  }
  std::vector<double> b(m, 0.0);
  for (const auto& entry : rhs) b[place[static_cast<size_t>(entry.first)]] = entry.second;
  return lptest::MakeProblem(c, rows, b);
}

TEST(SimplexNetlib, SmallProblemsReachTheirPublishedOptima) {
  const std::map<std::string, double> optimum = {
      {"sc50a", -6.4575077059E+01}, {"sc50b", -7.0000000000E+01}, {"sc105", -5.2202061212E+01}};
  for (const NetlibFile& file : kNetlibFiles) {
    if (optimum.count(file.name) == 0) continue;
    const lptest::LpProblem p = ReadMps(file.mps);
    const lptest::SimplexRun r = lptest::RunSimplex(p);
    ASSERT_EQ(r.status, ORV_SIMPLEX_OPTIMAL) << file.name;
    for (int32_t i = 0; i < p.m; ++i) EXPECT_FALSE(r.basic(p.n + i)) << file.name;
    // The published values have 11 significant digits.
    const double expected = optimum.at(file.name);
    EXPECT_NEAR(-r.objective(), expected, 1e-10 * std::fabs(expected)) << file.name;
  }
}

// GROW7, once its 280 upper bounds are rows: 420 rows and 581 columns, every
// right-hand side of its own rows 0. The solve reaches the optimal basis
// after some 840 changes and then goes back and forth between two bases,
// because reduced costs of 1e-14 to 8e-12 count as above 0. Stage one is
// bounded by its 3m+1 = 1261 changes and goes round the cycle until then;
// stage two finds the cycle at once and ends with 5 and a basis of it, whose
// values are optimal.
TEST(SimplexNetlib, Grow7CyclesAtItsOptimumAndEndsWithFive) {
#ifdef __SANITIZE_ADDRESS__
  // Some 1000 factorisations of order 420 take many minutes unoptimised; the
  // other tests run the same code under the sanitizers.
  GTEST_SKIP() << "too slow for the sanitizer build";
#endif
  const NetlibFile* file = nullptr;
  for (const NetlibFile& f : kNetlibFiles) file = std::string(f.name) == "grow7" ? &f : file;
  ASSERT_NE(file, nullptr);
  const lptest::LpProblem p = ReadMps(file->mps);
  ASSERT_EQ(p.m, 420);
  ASSERT_EQ(p.n, 581);
  const lptest::SimplexRun r = lptest::RunSimplex(p);
  std::printf("GROW7: status %d after %d changes of basis\n", r.status, r.Iter);
  ASSERT_EQ(r.status, ORV_SIMPLEX_ITERATION_LIMIT);
  EXPECT_EQ(r.Iter, 1263);
  double objective = 0.0;
  size_t position = 0;
  for (int32_t j = 0; j < p.n + p.m; ++j) {
    if (!r.basic(j)) continue;
    if (j < p.n) objective += p.c[static_cast<size_t>(j)] * r.SolB[position];
    if (j >= p.n) {
      EXPECT_EQ(r.SolB[position], 0.0) << "artificial " << j - p.n;
    }
    ++position;
  }
  EXPECT_EQ(position, 420u);
  const double published = -4.7787811815E+07;  // a minimisation
  EXPECT_NEAR(-objective, published, 1e-9 * std::fabs(published));
  lptest::ExpectBasisOnItsCycle(r);
}

}  // namespace
