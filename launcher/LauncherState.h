#pragma once

#include <string>
#include <utility>
#include <vector>

// The launcher's process-wide state. A JVM's launcher may enter main again after a launch has
// begun; these keep what the first entry recorded.
namespace ketrix {

extern int progargc;
extern char** progargv;
extern int launchCount;
extern bool isDebugging;
extern bool isVerbose;
extern std::string mainBundlePath;
extern std::string runtimePath;
// Key ("DocumentsDirectory", ...) and path of each special folder the platform reports, in the
// order of the folder table.
extern std::vector<std::pair<std::string, std::string>> specialFolders;

} // namespace ketrix
