/*
 * Checks the text side of the accessibility interface against a real GTK window: text queries that
 * take a parameter, and plain attributes that describe length, selection and visible range. The
 * fixture starts the session and the app, and the tests look widgets up by accessible id and
 * compare the answers with the texts the app sets, "hello" in NameField and two lines in
 * NotesView. A range is a start index and a length, counted from zero, so changing those texts
 * changes the expected numbers here.
 */
#include "GtkAppFixture.h"

namespace platform::desktop::testing {
namespace {

class GtkTextTest : public GtkAppTest {
protected:
    AXResult<Value> query(const ElementRef& element, const std::string& name,
                          const Value& parameter) {
        // Hands back the whole result, error included, because several tests expect a refusal.
        return desktop->parameterizedAttributeValue(element, name, parameter);
    }
};

TEST_F(GtkTextTest, TextElementsListTheTextQueriesAndOthersNone) {
    auto names = desktop->parameterizedAttributeNames(element("NameField"));
    ASSERT_TRUE(names.ok());
    for (const char* name : {"AXStringForRange", "AXBoundsForRange", "AXLineForIndex",
                             "AXRangeForLine", "AXRangeForPosition"}) {
        EXPECT_NE(std::find(names.value.begin(), names.value.end(), name), names.value.end())
            << name;
    }
    auto plain = desktop->attributeNames(element("NameField")).value;
    EXPECT_NE(std::find(plain.begin(), plain.end(), "AXNumberOfCharacters"), plain.end());
    ElementRef button = element("ApplyButton");
    EXPECT_TRUE(desktop->parameterizedAttributeNames(button).value.empty());
    // The error tells an element without text queries apart from a bad parameter, which would
    // answer IllegalArgument.
    EXPECT_EQ(query(button, "AXStringForRange", Value{Range{0, 1}}).error,
              AXError::ParameterizedAttributeUnsupported);
}

TEST_F(GtkTextTest, QueriesAnswerFromTheText) {
    struct Case {
        const char* id;
        const char* name;
        Value parameter;
        Value expected;
    };
    // "first line\nsecond": the first line runs to the line break, which it holds.
    const Case cases[] = {
        {"NameField", "AXStringForRange", Value{Range{1, 3}}, Value{"ell"}},
        {"NameField", "AXStringForRange", Value{Range{5, 0}}, Value{""}},
        {"NameField", "AXLineForIndex", Value{std::int64_t{4}}, Value{std::int64_t{0}}},
        {"NameField", "AXRangeForLine", Value{std::int64_t{0}}, Value{Range{0, 5}}},
        {"NameField", "AXRangeForIndex", Value{std::int64_t{2}}, Value{Range{2, 1}}},
        {"NotesView", "AXLineForIndex", Value{std::int64_t{3}}, Value{std::int64_t{0}}},
        {"NotesView", "AXLineForIndex", Value{std::int64_t{12}}, Value{std::int64_t{1}}},
        {"NotesView", "AXLineForIndex", Value{std::int64_t{17}}, Value{std::int64_t{1}}},
        {"NotesView", "AXRangeForLine", Value{std::int64_t{1}}, Value{Range{11, 6}}},
        {"NotesView", "AXStringForRange", Value{Range{11, 6}}, Value{"second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.name);
        auto answer = query(element(c.id), c.name, c.parameter);
        ASSERT_EQ(answer.error, AXError::Success);
        EXPECT_EQ(answer.value, c.expected);
    }
    EXPECT_EQ(attribute(element("NotesView"), "AXNumberOfCharacters"), Value{std::int64_t{17}});
}

TEST_F(GtkTextTest, ParametersOutsideTheTextOrOfTheWrongKindAreIllegal) {
    ElementRef notes = element("NotesView");
    const std::pair<const char*, Value> cases[] = {
        {"AXStringForRange", Value{Range{15, 3}}},    {"AXStringForRange", Value{Range{-1, 2}}},
        {"AXStringForRange", Value{std::int64_t{1}}}, {"AXBoundsForRange", Value{"0-1"}},
        {"AXRangeForLine", Value{std::int64_t{2}}},   {"AXLineForIndex", Value{std::int64_t{18}}},
        {"AXRangeForPosition", Value{Range{0, 1}}},
    };
    for (const auto& [name, parameter] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(query(notes, name, parameter).error, AXError::IllegalArgument);
    }
    EXPECT_EQ(query(notes, "AXNumberOfCharacters", Value{}).error,
              AXError::ParameterizedAttributeUnsupported);
}

TEST_F(GtkTextTest, BoundsAndPositionsMeetInDisplayCoordinates) {
    ElementRef field = element("NameField");
    Point fieldAt = attribute(field, "AXPosition").as<Point>();
    Size fieldSize = attribute(field, "AXSize").as<Size>();
    auto bounds = query(field, "AXBoundsForRange", Value{Range{1, 1}});
    ASSERT_EQ(bounds.error, AXError::Success);
    Rect box = bounds.value.as<Rect>();
    EXPECT_GT(box.size.width, 0);
    EXPECT_GE(box.origin.x, fieldAt.x);
    EXPECT_LE(box.origin.x + box.size.width, fieldAt.x + fieldSize.width);
    // The centre of the box of "e" lies clear of its neighbours' edges, so the way back from point
    // to character has one answer.
    Point middle{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(query(field, "AXRangeForPosition", Value{middle}).value, (Value{Range{1, 1}}));
    EXPECT_EQ(attribute(field, "AXVisibleCharacterRange"), (Value{Range{0, 5}}));
}

TEST_F(GtkTextTest, FocusingTheFieldSelectsItsText) {
    ElementRef field = element("NameField");
    ASSERT_EQ(desktop->setAttributeValue(field, "AXFocused", Value{true}), AXError::Success);
    // The app never selects anything itself; the selection of all 5 characters comes with the
    // focus.
    EXPECT_EQ(attribute(field, "AXSelectedTextRange"), (Value{Range{0, 5}}));
    EXPECT_EQ(attribute(field, "AXSelectedText"), Value{"hello"});
    EXPECT_EQ(attribute(field, "AXInsertionPointLineNumber"), Value{std::int64_t{0}});
}

} // namespace
} // namespace platform::desktop::testing
