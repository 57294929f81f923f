// The few range algorithms of C++20 the program uses, for the web build
// alone: the C++ library emscripten comes with has the ranges themselves but
// not yet these algorithms. Each one is the classic algorithm over the
// range's ends. Included ahead of every source of the web build (Web.cmake).
#pragma once

#include <algorithm>
#include <iterator>
#include <version>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_ranges)
namespace std::ranges {

template <class Range, class Predicate>
bool any_of(Range&& range, Predicate predicate) {
  return std::any_of(std::begin(range), std::end(range), predicate);
}

template <class Range, class Value>
auto count(Range&& range, const Value& value) {
  return std::count(std::begin(range), std::end(range), value);
}

template <class Range, class Value>
void replace(Range&& range, const Value& old, const Value& replacement) {
  std::replace(std::begin(range), std::end(range), old, replacement);
}

template <class Range>
void sort(Range&& range) {
  std::sort(std::begin(range), std::end(range));
}

template <class Range, class Less>
void stable_sort(Range&& range, Less less) {
  std::stable_sort(std::begin(range), std::end(range), less);
}

}  // namespace std::ranges
#endif
