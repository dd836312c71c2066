#pragma once

#include <stdexcept>
#include <string>

namespace platform::persistence {

// A container (or one of its stores) that cannot be created or used. what() is the description.
class ModelContainerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::persistence
