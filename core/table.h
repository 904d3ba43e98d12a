// Arrays numbered from 1, as the system's tables are: LATXX[1] is the first
// fix. Every index outside 1..N is refused (std::out_of_range) instead of
// touching memory outside the table; the appending routines check the limit
// before they store, so a refusal means a programming fault, not bad input.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

template <typename T, std::size_t N>
class Table {
 public:
  static constexpr std::size_t size() { return N; }

  T& operator[](long i) { return v_[checked(i)]; }
  const T& operator[](long i) const { return v_[checked(i)]; }

  // Drops entry 1 and moves entries 2..count down by one, so that a full
  // table can take a new entry at index count.
  void drop_first(long count) {
    if (count > static_cast<long>(N)) count = static_cast<long>(N);
    for (long i = 1; i < count; ++i) v_[i] = v_[i + 1];
  }

 private:
  static std::size_t checked(long i) {
    if (i < 1 || i > static_cast<long>(N))
      throw std::out_of_range("table index " + std::to_string(i) + " outside 1.." + std::to_string(N));
    return static_cast<std::size_t>(i);
  }
  std::array<T, N + 1> v_{};  // slot 0 is never used
};

// A table numbered from 1 whose first entry can be dropped in constant time:
// the entries live in a ring, and index i (1..N) is the i-th from the
// oldest. The bearing tables are full for the rest of a long survey once
// they hold their 10,000 lines; shifting them all on every new bearing would
// cost each bearing 10,000 moves of every table.
template <typename T, std::size_t N>
class RingTable {
 public:
  static constexpr std::size_t size() { return N; }

  T& operator[](long i) { return v_[slot(i)]; }
  const T& operator[](long i) const { return v_[slot(i)]; }

  // Drops entry 1: entries 2..N become 1..N-1, and entry N is free for a new
  // one (whatever it held before is there until it is written).
  void drop_first() { first_ = first_ == N - 1 ? 0 : first_ + 1; }

 private:
  std::size_t slot(long i) const {
    if (i < 1 || i > static_cast<long>(N))
      throw std::out_of_range("table index " + std::to_string(i) + " outside 1.." + std::to_string(N));
    std::size_t j = first_ + static_cast<std::size_t>(i - 1);
    return j >= N ? j - N : j;
  }
  std::array<T, N> v_{};
  std::size_t first_ = 0;  // the slot of entry 1
};
