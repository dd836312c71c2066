/*
 * Pins down two text functions of the launcher with tables of input and expected result:
 * simplifiedArg, which brings dashed flags to one spelling, and searchTerms, which splits a
 * configuration text into terms.
 */
#include "launcher/Arguments.h"

#include <gtest/gtest.h>

using ketrix::searchTerms;
using ketrix::simplifiedArg;
using Terms = std::vector<std::string>;

namespace {

// A flag keeps one leading dash, turns to lower case and loses its other dashes, dots, colons and
// underscores: "-:x_y.z-" becomes "-xyz". Text without a leading dash is left alone.
TEST(SimplifiedArg, NormalisesDashedFlagsOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"--IPv6", "-ipv6"}, {"-ip_v6", "-ipv6"},  {"-j.a.v.a", "-java"},
        {"-DBG", "-dbg"},    {"dbg", "dbg"},       {"Mixed-Case", "Mixed-Case"},
        {"-", "-"},          {"-:x_y.z-", "-xyz"},
    };
    for (const auto& [argument, simplified] : cases) {
        EXPECT_EQ(simplifiedArg(argument), simplified) << argument;
    }
}

struct TermsCase {
    const char* text;
    Terms terms;
};

class SearchTerms : public testing::TestWithParam<TermsCase> {};

TEST_P(SearchTerms, SplitsLikeTheConfigurationSays) {
    EXPECT_EQ(searchTerms(GetParam().text), GetParam().terms) << GetParam().text;
}

// A quote opens a term only at its start, so mid"dle quote" splits at the space and keeps its
// quotes. Invalid UTF-8 bytes stay in their term and do not swallow the space after them. Some
// literals are written in pieces because a hex escape would otherwise take the following b or c as
// a digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTerms,
    testing::Values(
        TermsCase{"word \"two words\" \u2018curly pair\u2019", {"word", "two words", "curly pair"}},
        TermsCase{"-Dx=1 \"two words\" -J-Xss2m", {"-Dx=1", "two words", "-J-Xss2m"}},
        TermsCase{"a \"\" b", {"a", "b"}},
        TermsCase{"  \n\t lead and trail \n ", {"lead", "and", "trail"}},
        TermsCase{"'single quoted' \u201Cdouble curly\u201D", {"single quoted", "double curly"}},
        TermsCase{"\"unclosed quote takes the rest", {"unclosed quote takes the rest"}},
        TermsCase{"\" padded inside \"", {"padded inside"}},
        TermsCase{"mid\"dle quote\"", {"mid\"dle", "quote\""}},
        TermsCase{"wide\u3000space\u00A0nbsp", {"wide", "space", "nbsp"}},
        TermsCase{"\u2019not an opener\u2019", {"\u2019not", "an", "opener\u2019"}},
        TermsCase{"\"a\"\"b\"", {"a", "b"}}, TermsCase{"bad\xFF\xC3 utf8", {"bad\xFF\xC3", "utf8"}},
        TermsCase{"", {}}, TermsCase{" \u2028 ", {}},
        // A space in an overlong two- or three-byte form is not white space.
        TermsCase{"a\xC0\xA0"
                  "b \xE0\x80\xA0"
                  "c",
                  {"a\xC0\xA0"
                   "b",
                   "\xE0\x80\xA0"
                   "c"}}));

} // namespace
