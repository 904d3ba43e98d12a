// Fixed-length texts as the system keeps them: N characters, all NUL (showing
// as nothing) until first written, blank-padded when written, cut when the
// value is longer. Character positions are numbered from 1, as in the records.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N>
class Text {
 public:
  Text() = default;
  explicit Text(std::string_view s) { set(s); }

  // Writes s, cut to N characters or blank-filled to N.
  void set(std::string_view s) {
    std::size_t n = s.size() < N ? s.size() : N;
    for (std::size_t i = 0; i < n; ++i) c_[i] = s[i];
    for (std::size_t i = n; i < N; ++i) c_[i] = ' ';
  }
  Text& operator=(std::string_view s) {
    set(s);
    return *this;
  }
  void blank() { c_.fill(' '); }
  void clear() { c_.fill('\0'); }  // back to never written

  static constexpr std::size_t size() { return N; }
  char* data() { return c_.data(); }
  const char* data() const { return c_.data(); }

  // All N characters, NULs included.
  std::string_view raw() const { return {c_.data(), N}; }
  // What the text shows: everything up to the first NUL.
  std::string_view shown() const {
    std::size_t n = 0;
    while (n < N && c_[n] != '\0') ++n;
    return {c_.data(), n};
  }
  // The shown text without its trailing blanks.
  std::string_view trimmed() const {
    std::string_view s = shown();
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  }
  std::string str() const { return std::string(shown()); }
  bool is_blank() const { return trimmed().empty(); }

  // Character i, 1 <= i <= N; outside that range it reads as a blank.
  char at(std::size_t i) const { return (i >= 1 && i <= N) ? c_[i - 1] : ' '; }
  // Characters first..last (1-based, inclusive), clipped to the text.
  std::string_view sub(std::size_t first, std::size_t last) const {
    if (first < 1) first = 1;
    if (last > N) last = N;
    if (first > last) return {};
    return {c_.data() + first - 1, last - first + 1};
  }

  bool operator==(std::string_view s) const { return raw() == s; }

 private:
  std::array<char, N> c_{};
};
