#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <typeindex>

namespace platform::ui {

class Context;
class Node;

// A screen or a part of one: a small value whose body describes what it shows, built from state
// read through the context. A view that is equality-comparable is not evaluated again when its
// parent rebuilds it unchanged (see ComparableView).
class View {
public:
    virtual ~View() = default;
    virtual Node body(Context& cx) const = 0;

    // Lets a view default its own member == (the base holds nothing to compare).
    friend bool operator==(const View&, const View&) = default;
};

// A view type that declares its own member ==, which decides whether a rebuilt view is unchanged.
template <class V>
concept ComparableView = requires {
    static_cast<bool (V::*)(const V&) const>(&V::operator==);
};

std::string demangledTypeName(const std::type_info& type);

// A view of any type, with what the runtime needs to know about it.
class AnyView {
public:
    template <class V>
    requires std::derived_from<V, View>
    explicit AnyView(V view)
        : view_(std::make_shared<const V>(std::move(view))), type_(typeid(V)),
          typeName_(typeNameOf<V>()) {
        if constexpr (ComparableView<V>) {
            equal_ = [](const View& a, const View& b) {
                return static_cast<const V&>(a) == static_cast<const V&>(b);
            };
        }
    }

    const View& view() const { return *view_; }
    std::type_index type() const { return type_; }
    const std::string& typeName() const { return *typeName_; }

    // True only when both are the same comparable type and equal.
    bool equals(const AnyView& other) const {
        return equal_ != nullptr && type_ == other.type_ && equal_(*view_, *other.view_);
    }

private:
    template <class V>
    static std::shared_ptr<const std::string> typeNameOf() {
        static const auto name = std::make_shared<const std::string>(demangledTypeName(typeid(V)));
        return name;
    }

    std::shared_ptr<const View> view_;
    std::type_index type_;
    std::shared_ptr<const std::string> typeName_;
    bool (*equal_)(const View&, const View&) = nullptr;
};

} // namespace platform::ui
