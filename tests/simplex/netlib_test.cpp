// Simplex on three small problems of the Netlib LP test set, against their
// published optimal values. The MPS files are embedded by the build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
// rows N, L, G, E; COLUMNS; RHS; no BOUNDS or RANGES). The minimisation of
// c.x becomes the maximisation of -c.x, and each L or G row gets a slack or
// surplus column after the problem's own columns.
lptest::LpProblem ReadMps(const std::string& text) {
  std::istringstream in(text);
  std::string line, section, objective;
  std::map<std::string, int32_t> rowIndex, columnIndex;
  std::vector<char> rowType;
  std::vector<std::map<int32_t, double>> columns;
  std::vector<double> cost;
  std::map<int32_t, double> rhs;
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
    }
  }

  const size_t m = rowType.size();
  std::vector<double> c;
  std::vector<std::vector<double>> rows(m);
  for (size_t j = 0; j < columns.size(); ++j) {
    c.push_back(-cost[j]);
    for (size_t i = 0; i < m; ++i) {
      const auto entry = columns[j].find(static_cast<int32_t>(i));
      rows[i].push_back(entry == columns[j].end() ? 0.0 : entry->second);
    }
  }
  for (size_t i = 0; i < m; ++i) {
    if (rowType[i] == 'E') continue;
    c.push_back(0.0);
    for (size_t r = 0; r < m; ++r) rows[r].push_back(r != i ? 0.0 : rowType[i] == 'L' ? 1.0 : -1.0);
  }
  std::vector<double> b(m, 0.0);
  for (const auto& entry : rhs) b[static_cast<size_t>(entry.first)] = entry.second;
  return lptest::MakeProblem(c, rows, b);
}

TEST(SimplexNetlib, SmallProblemsReachTheirPublishedOptima) {
  const std::map<std::string, double> optimum = {
      {"sc50a", -6.4575077059E+01}, {"sc50b", -7.0000000000E+01}, {"sc105", -5.2202061212E+01}};
  for (const NetlibFile& file : kNetlibFiles) {
    const lptest::LpProblem p = ReadMps(file.mps);
    const lptest::SimplexRun r = lptest::RunSimplex(p);
    ASSERT_EQ(r.status, ORV_SIMPLEX_OPTIMAL) << file.name;
    for (int32_t i = 0; i < p.m; ++i) EXPECT_FALSE(r.basic(p.n + i)) << file.name;
    // The published values have 11 significant digits.
    const double expected = optimum.at(file.name);
    EXPECT_NEAR(-r.objective(), expected, 1e-10 * std::fabs(expected)) << file.name;
  }
}

}  // namespace
