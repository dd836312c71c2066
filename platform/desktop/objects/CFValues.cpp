/*
 * Converts between desktop values and platform objects in both directions. Going out, a visitor
 * chooses the object to create from the alternative the value holds and calls createCFValue again
 * for nested items. Coming in, convert chooses by the object's type identifier and recurses
 * through fromArray and fromDictionary with a growing depth. One nested object that cannot be
 * converted makes the whole conversion give nothing, so a caller never sees a partial collection.
 */
#include "platform/desktop/objects/CFValues.h"

#include "platform/cf/AXValue.h"
#include "platform/cf/Array.h"
#include "platform/cf/Boolean.h"
#include "platform/cf/Dictionary.h"
#include "platform/cf/Number.h"
#include "platform/cf/String.h"
#include "platform/cf/URL.h"
#include "platform/desktop/objects/AXUIElement.h"

#include <memory>
#include <vector>

namespace platform::desktop {

namespace {

// Nesting limit for convert. The outermost object is at depth 0, so an object at depth 64 is still
// converted and a non-null one at 65 is refused, which bounds the recursion.
constexpr int maxDepth = 64;

// Owns the references of objects made on the way until a collection has retained them.
class Owned {
public:
    // Entries may be null, because createCFValue gives null for an item without a value.
    ~Owned() {
        for (cf::Object* object : objects_) {
            if (object) {
                object->release();
            }
        }
    }
    cf::Object* keep(cf::Object* object) {
        objects_.push_back(object);
        return object;
    }

private:
    std::vector<cf::Object*> objects_;
};

cf::Object* createURL(const Url& url) {
    cf::String* text = cf::String::createWithUtf8(url.text);
    cf::Object* created = cf::URL::createWithString(*text);
    // Drops the creation reference to the text once the URL has been made; only the URL is handed
    // to the caller.
    text->release();
    return created;
}

struct Creator {
    cf::Object* operator()(std::monostate) const { return nullptr; }
    cf::Object* operator()(const std::string& s) const { return cf::String::createWithUtf8(s); }
    // The booleans are shared objects, so a reference is added for the caller to release, just as
    // with a newly created object.
    cf::Object* operator()(bool b) const { return cf::retain(&cf::Boolean::of(b)); }
    cf::Object* operator()(std::int64_t n) const {
        return cf::Number::create(cf::NumberType::SInt64, n);
    }
    cf::Object* operator()(double n) const {
        return cf::Number::create(cf::NumberType::Float64, n);
    }
    cf::Object* operator()(const Url& url) const { return createURL(url); }
    cf::Object* operator()(const Point& p) const { return cf::AXValue::create(p); }
    cf::Object* operator()(const Size& s) const { return cf::AXValue::create(s); }
    cf::Object* operator()(const Rect& r) const { return cf::AXValue::create(r); }
    cf::Object* operator()(const Range& r) const { return cf::AXValue::create(r); }
    cf::Object* operator()(AXError e) const {
        return cf::AXValue::create(static_cast<cf::AXError>(e));
    }
    cf::Object* operator()(const ElementRef& e) const { return AXUIElement::create(e); }
    cf::Object* operator()(const ValueArray& array) const {
        // The returned array is built before this local is destroyed, so the elements are retained
        // by the array before their creation references go.
        Owned items;
        std::vector<cf::Object*> values;
        for (const Value& item : array.items) {
            values.push_back(items.keep(createCFValue(item)));
        }
        return cf::Array::create(values, cf::typeCallBacks);
    }
    cf::Object* operator()(const ValueDictionary& dictionary) const {
        Owned made;
        std::vector<cf::Object*> keys, values;
        for (const auto& [key, value] : dictionary.entries) {
            keys.push_back(made.keep(cf::String::createWithUtf8(key)));
            values.push_back(made.keep(createCFValue(value)));
        }
        return cf::Dictionary::create(keys, values, cf::copyStringKeyCallBacks, cf::typeCallBacks);
    }
};

// The kinds are tried one after another, and a value that holds none of the five gives nothing.
std::optional<Value> fromAXValue(const cf::AXValue& value) {
    if (auto p = value.get<cf::CGPoint>()) {
        return Value{*p};
    }
    if (auto s = value.get<cf::CGSize>()) {
        return Value{*s};
    }
    if (auto r = value.get<cf::CGRect>()) {
        return Value{*r};
    }
    if (auto r = value.get<cf::CFRange>()) {
        return Value{*r};
    }
    if (auto e = value.get<cf::AXError>()) {
        return Value{static_cast<AXError>(*e)};
    }
    return std::nullopt;
}

std::optional<Value> convert(const cf::Object* object, int depth);

std::optional<Value> fromArray(const cf::Array& array, int depth) {
    ValueArray items;
    for (const cf::Object* item : array.values()) {
        auto value = convert(item, depth + 1);
        // A null item does not end the loop: convert returns a filled optional holding the null
        // value for it, and an empty optional only on failure.
        if (!value) {
            return std::nullopt;
        }
        items.items.push_back(std::move(*value));
    }
    return Value{std::move(items)};
}

std::optional<Value> fromDictionary(const cf::Dictionary& dictionary, int depth) {
    ValueDictionary entries;
    for (cf::Index i = 0; i < dictionary.count(); ++i) {
        const cf::Object* key = dictionary.keys()[i];
        auto value = convert(dictionary.values()[i], depth + 1);
        // The key's type is checked before the cast below. A null value object is accepted here,
        // while a null key is not.
        if (!key || key->typeID() != cf::String::getTypeID() || !value) {
            return std::nullopt;
        }
        entries.entries.emplace_back(static_cast<const cf::String*>(key)->utf8(),
                                     std::move(*value));
    }
    return Value{std::move(entries)};
}

std::optional<Value> convert(const cf::Object* object, int depth) {
    // Tested before the depth and the type, so null is accepted at any level and is never
    // dereferenced.
    if (!object) {
        return Value{};
    }
    if (depth > maxDepth) {
        return std::nullopt;
    }
    cf::TypeID type = object->typeID();
    if (type == cf::String::getTypeID()) {
        return Value{static_cast<const cf::String*>(object)->utf8()};
    }
    if (type == cf::Boolean::getTypeID()) {
        return Value{static_cast<const cf::Boolean*>(object)->value()};
    }
    if (type == cf::Number::getTypeID()) {
        auto number = static_cast<const cf::Number*>(object);
        // The width of the number is not kept: a 32-bit integer 1 comes back as a 64-bit 1, and
        // floating kinds come back as double.
        return number->isFloatType() ? Value{number->doubleValue()} : Value{number->int64Value()};
    }
    if (type == cf::URL::getTypeID()) {
        return Value{Url{static_cast<const cf::URL*>(object)->string().utf8()}};
    }
    if (type == cf::AXValue::getTypeID()) {
        return fromAXValue(*static_cast<const cf::AXValue*>(object));
    }
    if (type == AXUIElement::getTypeID()) {
        return Value{static_cast<const AXUIElement*>(object)->element()};
    }
    if (type == cf::Array::getTypeID()) {
        return fromArray(*static_cast<const cf::Array*>(object), depth);
    }
    if (type == cf::Dictionary::getTypeID()) {
        return fromDictionary(*static_cast<const cf::Dictionary*>(object), depth);
    }
    return std::nullopt;
}

} // namespace

cf::Object* createCFValue(const Value& value) {
    return std::visit(Creator{}, value.storage);
}

std::optional<Value> valueFromCF(const cf::Object* object) {
    return convert(object, 0);
}

} // namespace platform::desktop
