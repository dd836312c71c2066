#pragma once

#include <string>
#include <vector>

namespace platform::desktop {

// The standard folders of the virtual machine's file system, laid out as on the platform:
// user domain under the home folder ("~" unless expanded), local under "/", network under
// "/Network", system under "/System". Domains come in that order; an unknown directory code or a
// domain that does not have the folder gives nothing.
std::vector<std::string> standardFolders(int directory, unsigned domainMask, bool expandTilde,
                                         const std::string& home);

} // namespace platform::desktop
