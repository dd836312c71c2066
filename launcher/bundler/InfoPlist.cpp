/*
 * Writes the bundle's Info.plist by building a libplist dictionary and turning it into XML.
 * infoPlist fills the keys from the options and sends each application argument through
 * argumentEntry, which quotes it or throws. The dictionary owns the nodes put into it, and the
 * Plist pointer frees the whole tree, also when an argument is refused halfway.
 */
#include "launcher/bundler/InfoPlist.h"

#include "launcher/bundler/BundleError.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <plist/plist.h>
#include <type_traits>
#include <vector>

namespace ketrix::bundler {

namespace {

using Plist = std::unique_ptr<std::remove_pointer_t<plist_t>, decltype(&plist_free)>;

// The quote pairs that ketrix's argument splitting knows, tried in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> quotes{{
    {"\"", "\""},
    {"'", "'"},
    {"\u201C", "\u201D"},
    {"\u2018", "\u2019"},
}};

// A fixed ASCII list, unlike std::isspace, does not depend on the locale and is defined for
// negative char values such as UTF-8 bytes.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The dictionary takes over the new node, so it must not be freed here.
void setString(plist_t dict, const char* key, const std::string& value) {
    plist_dict_set_item(dict, key, plist_new_string(value.c_str()));
}

// An empty list still writes the key, with an empty array.
void setArray(plist_t dict, const char* key, const std::vector<std::string>& values) {
    plist_t array = plist_new_array();
    for (const auto& value : values) {
        plist_array_append_item(array, plist_new_string(value.c_str()));
    }
    plist_dict_set_item(dict, key, array);
}

} // namespace

std::string argumentEntry(const std::string& argument) {
    if (argument.empty() || std::all_of(argument.begin(), argument.end(), isSpace)) {
        throw BundleError("--argument needs a value that is not empty or blank");
    }
    // "-J-Xmx1g" is refused with the advice to use --java-option -Xmx1g; substr(2) drops the "-J".
    if (argument.starts_with("-J")) {
        throw BundleError("--argument " + argument +
                          " would become a JVM option; give it as --java-option " +
                          argument.substr(2));
    }
    // An argument that begins with an opening quote needs wrapping even without whitespace, or its
    // own first character would be taken as the start of a quoted entry.
    const bool startsWithQuote = std::any_of(quotes.begin(), quotes.end(), [&](const auto& pair) {
        return argument.starts_with(pair.first);
    });
    if (!startsWithQuote && std::none_of(argument.begin(), argument.end(), isSpace)) {
        return argument;
    }
    // Takes the first pair whose closing mark is absent from the argument, since that mark would
    // end the quoted text early. The text say "hi" gets single quotes; it's "so" holds both
    // straight kinds and gets the curly double ones.
    for (const auto& [open, close] : quotes) {
        if (argument.find(close) == std::string::npos) {
            return std::string(open) + argument + std::string(close);
        }
    }
    throw BundleError("--argument " + argument +
                      " holds whitespace and every kind of quote, so no JVMArguments entry can "
                      "keep it whole");
}

std::string infoPlist(const BundleOptions& options, const std::optional<std::string>& runtimeName,
                      const std::optional<std::string>& iconFile) {
    Plist dict(plist_new_dict(), &plist_free);
    setString(dict.get(), "CFBundleName", options.name);
    setString(dict.get(), "CFBundleDisplayName", options.name);
    setString(dict.get(), "CFBundleIdentifier", options.identifier);
    setString(dict.get(), "CFBundleExecutable", "ketrix");
    setString(dict.get(), "CFBundlePackageType", "APPL");
    setString(dict.get(), "CFBundleInfoDictionaryVersion", "6.0");
    setString(dict.get(), "CFBundleShortVersionString", options.version);
    setString(dict.get(), "CFBundleVersion", options.version);
    if (iconFile) {
        setString(dict.get(), "CFBundleIconFile", *iconFile);
    }
    setString(dict.get(), "JVMMainClassName", options.mainClass);
    // A bundled runtime takes precedence and the version wish is dropped. With neither, no key is
    // written.
    if (runtimeName) {
        setString(dict.get(), "JVMRuntime", *runtimeName);
    } else if (options.jvmVersion) {
        setString(dict.get(), "JVMVersion", *options.jvmVersion);
    }
    setArray(dict.get(), "JVMOptions", options.javaOptions);
    std::vector<std::string> entries;
    std::transform(options.arguments.begin(), options.arguments.end(), std::back_inserter(entries),
                   argumentEntry);
    setArray(dict.get(), "JVMArguments", entries);

    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict.get(), &xml, &length);
    // The pointer started as null, so null here means that nothing was produced.
    if (!xml) {
        throw BundleError("libplist could not write the Info.plist");
    }
    // Copied before the release, because the buffer belongs to libplist and needs its own free
    // function.
    std::string text(xml, length);
    plist_to_xml_free(xml);
    return text;
}

} // namespace ketrix::bundler
