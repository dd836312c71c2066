/*
 * Checks the filling of printf-like and %@ specifiers from a list of strings, by position or in
 * order.
 */
#include "platform/foundation/StringWithFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(StringWithFormat, FillsSpecifiersAndNeverReadsMissingArguments) {
    // Missing arguments become empty text, so "%@ %@ %@" with one argument keeps both blanks.
    // Unknown specifiers and a lone trailing percent sign stay as written, and %% uses up no
    // argument.
    const std::tuple<const char*, std::vector<std::string>, const char*> cases[] = {
        {"Runtime “%@” failed", {"jdk"}, "Runtime “jdk” failed"},
        {"Java %d or later", {"7"}, "Java 7 or later"},
        {"%2$@ then %1$@", {"a", "b"}, "b then a"},
        {"100%% sure %s", {"x"}, "100% sure x"},
        {"%@ %@ %@", {"only"}, "only  "},
        {"%ld and %lu", {"1", "2"}, "1 and 2"},
        {"no specifiers", {"ignored"}, "no specifiers"},
        {"trailing %", {}, "trailing %"},
        {"odd %k", {"x"}, "odd %k"},
        {"Week %lld", {"3"}, "Week 3"},
        {"%1$@ and %1$@", {"x"}, "x and x"},
        {"Hello, %@!", {"%d %1$@ %%"}, "Hello, %d %1$@ %%!"}, // arguments are not expanded
    };
    for (const auto& [format, arguments, expected] : cases) {
        EXPECT_EQ(platform::foundation::stringWithFormat(format, arguments), expected) << format;
    }
}

} // namespace
