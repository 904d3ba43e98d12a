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
