/*
 * Checks the conversions between desktop values and platform objects: a round trip, the ownership
 * of collection elements, the objects that are refused, and equality of element objects. Created
 * objects are held in Released, so their references are dropped even when an assertion ends a test
 * early.
 */
#include "platform/desktop/objects/CFValues.h"

#include "platform/cf/Array.h"
#include "platform/cf/Dictionary.h"
#include "platform/cf/Number.h"
#include "platform/desktop/objects/AXUIElement.h"
#include "platform/desktop/objects/CGEvent.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::desktop;

namespace {

// Releases the caller's reference when the test ends.
struct Released {
    cf::Object* object;
    ~Released() {
        // createCFValue can give null, so a failed creation must not be released.
        if (object) {
            object->release();
        }
    }
};

} // namespace

TEST(CFValues, EveryKindSurvivesTheRoundTrip) {
    // The list holds an empty value and another array, so null items and recursion are covered as
    // well as the single kinds.
    Value tree{ValueDictionary{{
        {"text", "héllo"},
        {"count", std::int64_t{-3}},
        {"ratio", 0.25},
        {"on", true},
        {"link", Url{"https://example.com/a?b=1"}},
        {"where", Point{1.5, 2}},
        {"size", Size{3, 4}},
        {"frame", Rect{{1, 2}, {3, 4}}},
        {"range", Range{5, 6}},
        {"error", AXError::NoValue},
        {"element", ElementRef::inApplication(501, 3)},
        {"list", ValueArray{{"a", Value{}, ValueArray{{std::int64_t{1}}}}}},
    }}};
    Released created{createCFValue(tree)};
    ASSERT_NE(created.object, nullptr);
    EXPECT_EQ(valueFromCF(created.object), tree);
}

TEST(CFValues, CollectionsHoldTheOnlyReferenceToTheirElements) {
    Released created{createCFValue(Value{ValueArray{{"a", std::int64_t{2}}}})};
    auto& array = static_cast<cf::Array&>(*created.object);
    ASSERT_EQ(array.count(), 2);
    // A count of 1 shows that the creation reference was released after the array had retained the
    // element; a leaked one would make it 2.
    EXPECT_EQ(array.valueAt(0)->retainCount(), 1);
    EXPECT_EQ(array.valueAt(1)->retainCount(), 1);
    EXPECT_EQ(static_cast<cf::Number*>(array.valueAt(1))->int64Value(), 2);
}

TEST(CFValues, ObjectsTheDesktopCannotHoldGiveNothing) {
    Released event{CGEvent::create(Event(event_type::KeyDown, {}))};
    EXPECT_FALSE(valueFromCF(event.object).has_value());

    // The key is a number, so the dictionary is refused although its value is a plain string.
    Released key{cf::Number::create(cf::NumberType::SInt32, std::int64_t{1})};
    Released value{createCFValue(Value{"v"})};
    cf::Object* keys[] = {key.object};
    cf::Object* values[] = {value.object};
    Released dictionary{
        cf::Dictionary::create(keys, values, cf::copyStringKeyCallBacks, cf::typeCallBacks)};
    EXPECT_FALSE(valueFromCF(dictionary.object).has_value());

    Value deep{std::int64_t{0}};
    // Eighty arrays around a number go past the 64 levels that valueFromCF accepts. createCFValue
    // has no such limit, so the refusal comes from the conversion back.
    for (int i = 0; i < 80; ++i) {
        deep = Value{ValueArray{{deep}}};
    }
    Released nested{createCFValue(deep)};
    EXPECT_FALSE(valueFromCF(nested.object).has_value());
    EXPECT_EQ(valueFromCF(nullptr), Value{});
}

TEST(CFValues, ElementObjectsForTheSameElementAreEqual) {
    Released a{AXUIElement::create(ElementRef::application(501))};
    Released b{AXUIElement::create(ElementRef::application(501))};
    Released c{AXUIElement::create(ElementRef::systemWide())};
    EXPECT_TRUE(cf::equal(a.object, b.object));
    EXPECT_FALSE(cf::equal(a.object, c.object));
    // Equal objects must hash alike, or a hashed collection could miss one when looking up the
    // other.
    EXPECT_EQ(a.object->hash(), b.object->hash());
}
