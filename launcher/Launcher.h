#pragma once

namespace ketrix {

// Runs one launch: reads the configuration, may restart with privileges, finds the runtime and
// hands it the argument vector. Returns the runtime's result; raises a "JavaLaunchError" platform
// exception when the launch cannot start.
int launch(const char* commandName, int argc, char* argv[]);

} // namespace ketrix
