#pragma once

#include "platform/desktop/virtual/Scene.h"

#include <stdexcept>
#include <string>

namespace platform::desktop {

// A scene file that cannot be used; the message names the place in the file and the problem, as
// every JSON reader of the platform does ("displays[0].bounds: expected an array of 4 numbers").
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a scene from JSON text, which nests at most JSONDecoder::maximumDepth levels.
Scene parseScene(const std::string& text);
Scene loadSceneFile(const std::string& path);

} // namespace platform::desktop
