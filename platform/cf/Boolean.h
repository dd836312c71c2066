#pragma once

#include "platform/cf/Object.h"

namespace platform::cf {

// The two Boolean objects of the process. They are shared by everyone and never freed, but their
// reference counts move like any other object's, so ownership mistakes stay visible.
class Boolean final : public Object {
public:
    static TypeID getTypeID();
    static Boolean& trueValue();
    static Boolean& falseValue();
    static Boolean& of(bool value) { return value ? trueValue() : falseValue(); }

    bool value() const { return value_; }

    TypeID typeID() const override { return getTypeID(); }
    std::string description() const override;

protected:
    void deallocate() override {}

private:
    explicit Boolean(bool value) : value_(value) {}

    bool value_;
};

} // namespace platform::cf
