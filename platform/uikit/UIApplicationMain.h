#pragma once

#include <optional>
#include <string>

namespace platform::uikit {

// Starts the app: reads the command line (`serve [--host ADDR] [--port N] [--locale ID]
// [--bundle DIR]`), launches the application with the delegate class named
// `delegateClassName`, and shows it to browsers until the process ends, each browser window
// being a scene of its own. Returns the process's exit status: 2 for a faulty command line, 1
// when the app cannot launch or serve.
int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                      const std::string& delegateClassName);

} // namespace platform::uikit
