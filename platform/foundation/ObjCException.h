#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The platform's named exception ("NSInvalidArgumentException", "JavaLaunchError", ...): a name
// that callers match on and a reason meant for people.
class ObjCException : public std::runtime_error {
public:
    ObjCException(std::string name, std::string reason)
        : std::runtime_error(reason), name_(std::move(name)), reason_(std::move(reason)) {}

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }

private:
    std::string name_;
    std::string reason_;
};

} // namespace platform
