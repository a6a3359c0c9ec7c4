#pragma once

#include <string_view>

namespace obtest {

// Whether a case's full name ("Suite.Case") is selected by a filter as
// gtest reads --gtest_filter: "POSITIVE-NEGATIVE", each a ':'-separated
// list of patterns where '*' is any run of characters and '?' any one; an
// empty positive part selects every case.
[[nodiscard]] bool filterMatches(std::string_view filter, std::string_view name);

}  // namespace obtest
