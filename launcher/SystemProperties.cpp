/*
 * Builds the -D options handed to the Java runtime. The class path property is made first by
 * classPathProperty and then passed to systemProperties, which puts it at the head of the list and
 * appends the rest. Both read mainBundlePath, and systemProperties also reads specialFolders, so
 * this shared state must be filled before they are called.
 */
#include "launcher/SystemProperties.h"

#include "launcher/LaunchError.h"
#include "launcher/LauncherState.h"
#include "platform/appkit/Event.h"
#include "platform/foundation/JavaPreferencesStore.h"
#include "platform/foundation/UserDatabase.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace ketrix {

using platform::appkit::Event;

namespace {

std::string replaceAppRoot(std::string text) {
    const std::string placeholder = "$APP_ROOT";
    // The search resumes behind the inserted path, so a bundle path that itself holds the
    // placeholder cannot make the loop endless. With /opt/X.app, "$APP_ROOT/a.jar" becomes
    // "/opt/X.app/a.jar" and the search goes on at index 10.
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + mainBundlePath.size())) {
        text.replace(at, placeholder.size(), mainBundlePath);
    }
    return text;
}

std::vector<std::string> jarFileNames(const std::filesystem::path& javaFolder) {
    std::error_code error;
    std::filesystem::directory_iterator listing(javaFolder, error);
    if (error) {
        raiseLaunchError("JavaDirectoryNotFound");
    }
    std::vector<std::string> names;
    for (const auto& entry : listing) {
        auto name = entry.path().filename().string();
        // The comparison is case-sensitive, so "A.JAR" is left out.
        if (name.ends_with(".jar")) {
            names.push_back(name);
        }
    }
    // Directory order differs between file systems; a sorted listing keeps launches repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Rows are searched in table order, so the first of two equal keys wins.
std::optional<std::string> specialFolder(std::string_view key) {
    for (const auto& [name, path] : specialFolders) {
        if (name == key) {
            return path;
        }
    }
    return std::nullopt;
}

// Inferred from a Containers folder inside the library folder. A missing table row or a path that
// cannot be examined counts as false.
bool sandboxEnabled() {
    auto library = specialFolder("LibraryDirectory");
    std::error_code error;
    return library &&
           std::filesystem::is_directory(std::filesystem::path(*library) / "Containers", error);
}

bool darkMode() {
    return platform::foundation::JavaPreferencesStore::global().string("AppleInterfaceStyle") ==
           "Dark";
}

void addModifierFlags(std::vector<std::string>& properties) {
    auto flags = Event::modifierFlags();
    // Without a reading no modifier property is added at all, which differs from "false", meaning
    // not held.
    if (!flags) {
        return;
    }
    constexpr std::uint64_t deviceIndependentFlagsMask = 0xffff0000UL;
    // Keeps bits 16 to 31 only: 0x20102 becomes 0x20000 and is written in decimal as 131072.
    std::uint64_t deviceIndependent = *flags & deviceIndependentFlagsMask;
    properties.push_back("-DLaunchModifierFlags=" + std::to_string(deviceIndependent));
    const std::pair<std::uint64_t, const char*> modifierProperties[] = {
        {Event::CapsLock, "LaunchModifierFlagCapsLock"},
        {Event::Shift, "LaunchModifierFlagShift"},
        {Event::Control, "LaunchModifierFlagControl"},
        {Event::Option, "LaunchModifierFlagOption"},
        {Event::Command, "LaunchModifierFlagCommand"},
        {Event::NumericPad, "LaunchModifierFlagNumericPad"},
        {Event::Help, "LaunchModifierFlagHelp"},
        {Event::Function, "LaunchModifierFlagFunction"},
    };
    for (const auto& [flag, name] : modifierProperties) {
        addModifierFlagToSystemArguments(flag, name, deviceIndependent, properties);
    }
}

} // namespace

void addModifierFlagToSystemArguments(std::uint64_t flag, const std::string& name,
                                      std::uint64_t flags, std::vector<std::string>& list) {
    list.push_back("-D" + name + "=" + ((flags & flag) != 0 ? "true" : "false"));
}

std::string classPathProperty(const platform::foundation::InfoDictionary& info) {
    std::string property = "-Djava.class.path=";
    // A returned list replaces the default even when it is empty, and the Java folder is then not
    // read. Entries "$APP_ROOT/a.jar" and "b.jar" are joined by one colon, with none in front of
    // the first.
    if (auto entries = info.stringArray("JVMClassPath")) {
        for (std::size_t i = 0; i < entries->size(); ++i) {
            property += (i == 0 ? "" : ":") + replaceAppRoot((*entries)[i]);
        }
        return property;
    }
    auto javaFolder = mainBundlePath + "/Contents/Java";
    property += javaFolder + "/Classes";
    for (const auto& name : jarFileNames(javaFolder)) {
        property += ":" + javaFolder + "/" + name;
    }
    return property;
}

std::vector<std::string> systemProperties(std::string classPath) {
    std::vector<std::string> properties{
        std::move(classPath),
        "-Djava.library.path=" + mainBundlePath + "/Contents/MacOS",
    };
    for (const auto& [key, path] : specialFolders) {
        properties.push_back("-D" + key + "=" + path);
    }
    // UserHome is left out when no current user is found.
    if (auto user = platform::foundation::UserDatabase::currentUser()) {
        properties.push_back("-DUserHome=" + user->homeDirectory);
    }
    properties.push_back(std::string("-DSandboxEnabled=") + (sandboxEnabled() ? "true" : "false"));
    properties.push_back(std::string("-DDarkMode=") + (darkMode() ? "true" : "false"));
    addModifierFlags(properties);
    return properties;
}

} // namespace ketrix
