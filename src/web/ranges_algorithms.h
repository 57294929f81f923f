// The few parts of C++20 the program uses that the web build's library
// lacks: it has the ranges themselves but not yet their algorithms, nor
// make_unique_for_overwrite. Each algorithm is the classic one over the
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

// The same library has no make_unique_for_overwrite yet: an array left
// untouched until used, as the standard one gives.
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_smart_ptr_for_overwrite)
#include <cstddef>
#include <memory>
#include <type_traits>
namespace std {

template <class Array>
requires is_unbounded_array_v<Array> unique_ptr<Array> make_unique_for_overwrite(size_t count) {
  return unique_ptr<Array>(new remove_extent_t<Array>[count]);
}

}  // namespace std
#endif
