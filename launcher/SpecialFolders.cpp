/*
 * Lists the platform's special folders under fixed keys and puts paths in place of "$"
 * placeholders in a text. collectSpecialFolders builds and returns the list without storing it.
 * replacePlaceholders reads the specialFolders, mainBundlePath and runtimePath globals instead, so
 * these must be filled in before it is called.
 */
#include "launcher/SpecialFolders.h"

#include "launcher/LauncherState.h"

namespace ketrix {

using platform::foundation::StandardFolders;
using Directory = StandardFolders::Directory;
using Domain = StandardFolders::Domain;

namespace {

struct FolderRow {
    const char* key;
    Directory directory;
    Domain domain;
};

// Row order becomes the order of the collected folders and so of the replacements. Keys starting
// with "System" use the local domain, the rest the user's.
constexpr FolderRow folderTable[] = {
    {"LibraryDirectory", Directory::Library, Domain::User},
    {"DocumentsDirectory", Directory::Documents, Domain::User},
    {"ApplicationSupportDirectory", Directory::ApplicationSupport, Domain::User},
    {"CachesDirectory", Directory::Caches, Domain::User},
    {"ApplicationDirectory", Directory::Applications, Domain::User},
    {"AutosavedInformationDirectory", Directory::AutosavedInformation, Domain::User},
    {"DesktopDirectory", Directory::Desktop, Domain::User},
    {"DownloadsDirectory", Directory::Downloads, Domain::User},
    {"MoviesDirectory", Directory::Movies, Domain::User},
    {"MusicDirectory", Directory::Music, Domain::User},
    {"PicturesDirectory", Directory::Pictures, Domain::User},
    {"SharedPublicDirectory", Directory::SharedPublic, Domain::User},
    {"SystemLibraryDirectory", Directory::Library, Domain::Local},
    {"SystemApplicationSupportDirectory", Directory::ApplicationSupport, Domain::Local},
    {"SystemCachesDirectory", Directory::Caches, Domain::Local},
    {"SystemApplicationDirectory", Directory::Applications, Domain::Local},
    {"SystemUserDirectory", Directory::Users, Domain::Local},
};

void replaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    // The search goes on behind the inserted value, so a value that contains its own placeholder
    // is not expanded again without end.
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

} // namespace

std::optional<std::string> addDirectoryToDictionary(Directory directory, Domain domain,
                                                    const std::string& key,
                                                    FolderTable& dictionary) {
    auto path = StandardFolders::firstPath(directory, domain);
    // A folder the platform does not report gets no entry, so its placeholder later stays in the
    // text as written.
    if (path) {
        dictionary.emplace_back(key, *path);
    }
    return path;
}

FolderTable collectSpecialFolders() {
    FolderTable folders;
    for (const auto& row : folderTable) {
        addDirectoryToDictionary(row.directory, row.domain, row.key, folders);
    }
    return folders;
}

std::string replacePlaceholders(std::string_view text) {
    std::string result(text);
    // Every placeholder starts with "$"; most texts (the whole environment among them) have none.
    if (text.find('$') == std::string_view::npos) {
        return result;
    }
    // A global that is still empty turns its placeholder into empty text.
    replaceAll(result, "$APP_ROOT", mainBundlePath);
    replaceAll(result, "$JVM_RUNTIME", runtimePath);
    for (const auto& [key, path] : specialFolders) {
        // The "$" is part of the search text, which keeps "LibraryDirectory" from matching inside
        // "$SystemLibraryDirectory".
        replaceAll(result, "$" + key, path);
    }
    return result;
}

} // namespace ketrix
