/*
 * Turns a directory code and a mask of domains into folder paths by walking a fixed table. Each
 * row holds one code, a path relative to a domain's root, and the domains that have the folder.
 * standardFolders finds the row, tests the four domains in a fixed order and has inDomain put the
 * matching root in front of the path. Nothing here looks at a disk, so a returned path says
 * nothing about whether the folder exists.
 */
#include "platform/desktop/virtual/StandardFolders.h"

#include <array>

namespace platform::desktop {

namespace {

// Single bits, so one mask can name several domains: 3 asks for User and Local together.
constexpr unsigned User = 1, Local = 2, Network = 4, System = 8;

struct Folder {
    int directory;
    const char* path; // relative to the domain's root
    unsigned domains;
};

constexpr std::array folders{
    Folder{1, "Applications", User | Local | Network | System},
    Folder{2, "Applications/Demos", User | Local | Network | System},
    Folder{3, "Developer/Applications", User | Local | Network | System},
    Folder{4, "Applications/Utilities", User | Local | Network | System},
    Folder{5, "Library", User | Local | Network | System},
    Folder{6, "Developer", User | Local | Network | System},
    Folder{7, "Users", Local | Network},
    Folder{8, "Library/Documentation", User | Local | Network | System},
    Folder{9, "Documents", User},
    Folder{10, "Library/CoreServices", System},
    Folder{11, "Library/Autosave Information", User},
    Folder{12, "Desktop", User},
    Folder{13, "Library/Caches", User | Local | System},
    Folder{14, "Library/Application Support", User | Local | Network | System},
    Folder{15, "Downloads", User},
    Folder{16, "Library/Input Methods", User | Local | Network | System},
    Folder{17, "Movies", User},
    Folder{18, "Music", User},
    Folder{19, "Pictures", User},
    Folder{20, "Library/Printers/PPDs", Local | System},
    Folder{21, "Public", User},
    Folder{22, "Library/PreferencePanes", User | Local | System},
    Folder{102, ".Trash", User},
};

// Expects exactly one domain bit, not a mask; a combined value would fall into the default branch
// and come out under /System.
std::string inDomain(unsigned domain, const std::string& path, bool expandTilde,
                     const std::string& home) {
    switch (domain) {
    case User:
        return (expandTilde ? home : std::string("~")) + "/" + path;
    case Local:
        return "/" + path;
    case Network:
        return "/Network/" + path;
    default:
        return "/System/" + path;
    }
}

} // namespace

std::vector<std::string> standardFolders(int directory, unsigned domainMask, bool expandTilde,
                                         const std::string& home) {
    std::vector<std::string> paths;
    for (const Folder& folder : folders) {
        if (folder.directory != directory) {
            continue;
        }
        // The order of this list is the order of the results. Code 13 with mask 15 gives
        // ~/Library/Caches, /Library/Caches and /System/Library/Caches; Network is skipped because
        // the row lacks that bit.
        for (unsigned domain : {User, Local, Network, System}) {
            if ((domainMask & domain) && (folder.domains & domain)) {
                paths.push_back(inDomain(domain, folder.path, expandTilde, home));
            }
        }
    }
    return paths;
}

} // namespace platform::desktop
