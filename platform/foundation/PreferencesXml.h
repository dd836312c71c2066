#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::foundation {

// The prefs.xml document of one node of Java's preferences:
// <map MAP_XML_VERSION="1.0"><entry key=".." value=".."/>...</map>.
using PreferencesEntries = std::vector<std::pair<std::string, std::string>>;

// The entries in the file's order; nothing when the text is not well-formed XML with a <map>
// root whose <entry> elements all have a key and a value.
std::optional<PreferencesEntries> parsePreferencesXml(std::string_view text);

// The document as a JVM writes it, so that Java reads back what we write.
std::string preferencesXml(const PreferencesEntries& entries);

} // namespace platform::foundation
