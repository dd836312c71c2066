/*
 * Defines the launcher's shared state with its starting values: logging off, no launch counted,
 * paths empty.
 */
#include "launcher/LauncherState.h"

namespace ketrix {

int progargc = 0;
char** progargv = nullptr;
int launchCount = 0;
bool isDebugging = false;
bool isVerbose = false;
std::string mainBundlePath;
std::string runtimePath;
std::vector<std::pair<std::string, std::string>> specialFolders;

} // namespace ketrix
