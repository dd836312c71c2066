#pragma once

#include <stdexcept>

namespace ketrix::bundler {

// Why a bundle could not be made, in words that tell the user what to change.
class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ketrix::bundler
