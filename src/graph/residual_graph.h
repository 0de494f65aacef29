// The residual capacities of a maximum-flow computation: a dense n x n
// matrix, and beside it each row as a bitset of the cells above 0, so that a
// search can take all the open steps out of a node by word operations.
#ifndef ORVANE_GRAPH_RESIDUAL_GRAPH_H
#define ORVANE_GRAPH_RESIDUAL_GRAPH_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

class ResidualGraph {
 public:
  // n nodes, every cell 0. May throw std::bad_alloc.
  explicit ResidualGraph(int32_t n)
      : n_(n),
        words_((n + 63) / 64),
        cells_(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0),
        open_(static_cast<std::size_t>(n) * static_cast<std::size_t>(words_), 0) {}

  int32_t nodes() const { return n_; }
  int32_t words() const { return words_; }

  // The capacity still free from u to v.
  int32_t at(int32_t u, int32_t v) const { return cells_[index(u, v)]; }

  // Sets the cell and its bit (set while the value is above 0).
  void set(int32_t u, int32_t v, int32_t value) {
    cells_[index(u, v)] = value;
    uint64_t& word = open_[static_cast<std::size_t>(u) * words_ + v / 64];
    const uint64_t bit = uint64_t{1} << (v % 64);
    word = value > 0 ? word | bit : word & ~bit;
  }

  // Row u as words: bit v % 64 of word v / 64 is set when at(u, v) > 0.
  // Bits of nodes n and above are 0.
  const uint64_t* openFrom(int32_t u) const {
    return open_.data() + static_cast<std::size_t>(u) * words_;
  }

 private:
  std::size_t index(int32_t u, int32_t v) const {
    return static_cast<std::size_t>(u) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(v);
  }

  int32_t n_;
  int32_t words_;
  std::vector<int32_t> cells_;
  std::vector<uint64_t> open_;
};

}  // namespace orvane

#endif
