// The few C++20 library parts the program uses that the C++ library of Debian's
// Emscripten (LLVM libc++ 13) does not have yet: std::bit_cast, std::ranges::sort and
// std::ranges::lower_bound (also in constant expressions), and std::to_chars and
// std::from_chars for doubles. The browser build force-includes this header into each
// of its sources (cmake/web.cmake); the native builds never see it. Each part is
// defined only where the library lacks it, so a newer libc++ makes this header empty.
//
// The number conversions go through the C library (musl in Emscripten), whose printf
// writes the exact decimal value of a double and whose strtod rounds correctly, which
// is what the program relies on; from_chars first finds the longest text that has the
// form from_chars accepts, so that the C library never sees a sign, blanks or
// hexadecimal that from_chars would refuse.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <utility>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace ranges {
namespace curvatel_compat {

// Heap sort: in place, O(n log n), usable in constant expressions; like ranges::sort
// it is not stable.
struct Sort {
  template <random_access_range R, class Comp = ranges::less, class Proj = identity>
  constexpr borrowed_iterator_t<R> operator()(R&& r, Comp comp = {}, Proj proj = {}) const {
    auto first = ranges::begin(r);
    const auto n = static_cast<ptrdiff_t>(ranges::end(r) - first);
    auto less = [&](ptrdiff_t a, ptrdiff_t b) {
      return std::invoke(comp, std::invoke(proj, first[a]), std::invoke(proj, first[b]));
    };
    auto siftDown = [&](ptrdiff_t root, ptrdiff_t end) {
      for (ptrdiff_t child = 2 * root + 1; child < end; child = 2 * root + 1) {
        if (child + 1 < end && less(child, child + 1)) ++child;
        if (!less(root, child)) return;
        ranges::iter_swap(first + root, first + child);
        root = child;
      }
    };
    for (ptrdiff_t i = n / 2; i-- > 0;) siftDown(i, n);
    for (ptrdiff_t end = n - 1; end > 0; --end) {
      ranges::iter_swap(first, first + end);
      siftDown(0, end);
    }
    return first + n;
  }
};

struct LowerBound {
  template <forward_range R, class T, class Comp = ranges::less, class Proj = identity>
  constexpr borrowed_iterator_t<R> operator()(R&& r, const T& value, Comp comp = {},
                                              Proj proj = {}) const {
    auto first = ranges::begin(r);
    auto count = std::distance(first, ranges::end(r));
    while (count > 0) {
      const auto half = count / 2;
      auto middle = std::next(first, half);
      if (std::invoke(comp, std::invoke(proj, *middle), value)) {
        first = ++middle;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    return first;
  }
};

}  // namespace curvatel_compat

inline constexpr curvatel_compat::Sort sort{};
inline constexpr curvatel_compat::LowerBound lower_bound{};

}  // namespace ranges

// to_chars of a double with a format and a precision, as printf's %e, %f, %g, %a.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* pattern = format == chars_format::scientific ? "%.*e"
                        : format == chars_format::fixed    ? "%.*f"
                        : format == chars_format::hex      ? "%.*a"
                                                           : "%.*g";
  char buffer[1100];  // the longest %.*f of a double at a sane precision
  if (precision < 0) precision = 6;
  if (precision > 700) return {last, errc::value_too_large};
  const int n = std::snprintf(buffer, sizeof buffer, pattern, precision, value);
  if (n < 0 || n >= static_cast<int>(sizeof buffer) || n > last - first) {
    return {last, errc::value_too_large};
  }
  for (int i = 0; i < n; ++i) first[i] = buffer[i];
  return {first + n, errc{}};
}

// from_chars of a double in the general (decimal) format: an optional '-', digits with
// at most one point, an optional exponent; or inf, infinity and nan, in any case.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  (void)format;  // the program reads decimal numbers only
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  auto startsWith = [&](const char* p, const char* word) {
    for (; *word != '\0'; ++p, ++word) {
      if (p == last || lower(*p) != *word) return false;
    }
    return true;
  };
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = nullptr;
  if (startsWith(p, "infinity")) {
    end = p + 8;
  } else if (startsWith(p, "inf") || startsWith(p, "nan")) {
    end = p + 3;
  } else {
    const char* q = p;
    int digits = 0;
    for (; q != last && isDigit(*q); ++q) ++digits;
    if (q != last && *q == '.') {
      ++q;
      for (; q != last && isDigit(*q); ++q) ++digits;
    }
    if (digits == 0) return {first, errc::invalid_argument};
    end = q;
    if (q != last && (*q == 'e' || *q == 'E')) {
      ++q;
      if (q != last && (*q == '+' || *q == '-')) ++q;
      if (q != last && isDigit(*q)) {
        while (q != last && isDigit(*q)) ++q;
        end = q;
      }
    }
  }
  const size_t length = static_cast<size_t>(end - first);
  char small[128];
  char* text = length < sizeof small ? small : static_cast<char*>(std::malloc(length + 1));
  if (text == nullptr) return {first, errc::not_enough_memory};
  for (size_t i = 0; i < length; ++i) text[i] = first[i];
  text[length] = '\0';
  const int savedErrno = errno;
  errno = 0;
  const double parsed = std::strtod(text, nullptr);
  const bool outOfRange = errno == ERANGE;
  errno = savedErrno;
  if (text != small) std::free(text);
  if (outOfRange) return {end, errc::result_out_of_range};
  value = parsed;
  return {end, errc{}};
}

}  // namespace std

#endif
