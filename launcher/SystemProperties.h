#pragma once

#include "platform/foundation/InfoDictionary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ketrix {

// Appends "-D<name>=true" when flags holds flag, else "-D<name>=false".
void addModifierFlagToSystemArguments(std::uint64_t flag, const std::string& name,
                                      std::uint64_t flags, std::vector<std::string>& list);

// "-Djava.class.path=…": the "JVMClassPath" entries, or else the Java folder's Classes folder and
// its .jar files. Raises "JavaDirectoryNotFound" when the Java folder is needed and cannot be
// listed.
std::string classPathProperty(const platform::foundation::InfoDictionary& info);

// The system properties of a launch in their order: the class path property given, library path,
// special folders, user home, sandbox, dark mode and the modifier keys held at launch.
std::vector<std::string> systemProperties(std::string classPath);

} // namespace ketrix
