/*
 * Splits a filter at its first '-' and selects a name that matches some ':'-separated pattern
 * before it and none after it.
 */
#include "support/CaseFilter.h"

namespace obtest {

namespace {

bool globMatches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  // Where the last '*' was, and where in the name it would next resume.
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      p++;
      n++;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // Lets the last '*' take one more character and retries the rest. With "*bc" on "abbc", 'c'
      // meets the second 'b', so resume goes from 1 to 2 and the match succeeds.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    p++;
  }
  return p == pattern.size();
}

bool anyMatches(std::string_view patterns, std::string_view name) {
  while (true) {
    const std::size_t colon = patterns.find(':');
    // For the last pattern colon is npos, and substr then takes all that is left.
    if (globMatches(patterns.substr(0, colon), name)) {
      return true;
    }
    if (colon == std::string_view::npos) {
      return false;
    }
    patterns.remove_prefix(colon + 1);
  }
}

}  // namespace

bool filterMatches(std::string_view filter, std::string_view name) {
  const std::size_t dash = filter.find('-');
  std::string_view positive = filter.substr(0, dash);
  if (positive.empty()) {
    positive = "*";
  }
  return anyMatches(positive, name) && (dash == std::string_view::npos || !anyMatches(filter.substr(dash + 1), name));
}

}  // namespace obtest
