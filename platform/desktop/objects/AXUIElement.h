#pragma once

#include "platform/cf/Object.h"
#include "platform/desktop/ElementRef.h"

namespace platform::desktop {

// An accessibility element as a platform object. Two objects for the same element are equal.
class AXUIElement final : public cf::Object {
public:
    static cf::TypeID getTypeID();
    static AXUIElement* create(ElementRef element) { return new AXUIElement(element); }

    const ElementRef& element() const { return element_; }

    cf::TypeID typeID() const override { return getTypeID(); }
    bool equals(const Object& other) const override;
    std::size_t hash() const override { return ElementRefHash{}(element_); }
    std::string description() const override;

private:
    explicit AXUIElement(ElementRef element) : element_(element) {}
    ElementRef element_;
};

} // namespace platform::desktop
