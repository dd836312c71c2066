/*
 * Turns preference domains into node paths and node paths into directories. A path is taken apart
 * at its slashes, each name is encoded where needed, and the results are joined under the root.
 * Nothing here touches the disk, so the directory returned need not exist.
 */
#include "platform/foundation/PreferencesNodeName.h"

#include "platform/cf/Utf.h"

#include <algorithm>

namespace platform::foundation {

namespace {

// java.util.prefs stores a node name verbatim when every character is plain, otherwise as "_"
// followed by its UTF-16BE bytes in an alternative Base64 alphabet that is safe in file names.
bool isPlainNameChar(char16_t c) {
    return c > 0x1f && c < 0x7f && c != '/' && c != '.' && c != '_';
}

// Each UTF-16 unit gives two bytes, high byte first, and each three bytes give four characters.
// For "_" the bytes are 00 5F, so available is 2 and the alphabet's places 0, 5 and 60 are
// written, then one "=".
std::string altBase64(const std::u16string& name) {
    static constexpr std::string_view alphabet =
        "!\"#$%&'(),-.:;<>@[]^`_{|}~abcdefghijklmnopqrstuvwxyz0123456789+?";
    std::string bytes;
    for (char16_t unit : name) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    std::string encoded;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t available = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group = (group << 8) | (k < available ? static_cast<unsigned char>(bytes[i + k]) : 0);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            encoded += k <= available ? alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return encoded;
}

std::string directoryName(std::string_view nodeName) {
    auto units = cf::toUtf16(nodeName);
    if (std::all_of(units.begin(), units.end(), isPlainNameChar)) {
        return std::string(nodeName);
    }
    return "_" + altBase64(units);
}

} // namespace

std::optional<std::filesystem::path> preferencesNodeDirectory(const std::filesystem::path& root,
                                                              std::string_view nodePath) {
    auto directory = root;
    std::string_view rest = nodePath;
    while (rest.starts_with('/')) {
        rest.remove_prefix(1);
        auto slash = rest.find('/');
        auto name = rest.substr(0, slash);
        if (name.empty()) {
            // An empty name is accepted only at the very end: "/" gives the root and "/a/" the
            // same as "/a", but "/a//b" gives nothing.
            return rest.empty() ? std::optional(directory) : std::nullopt;
        }
        directory /= directoryName(name);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // Only a path without a leading slash gets here with text left; an empty path yields the root.
    if (!rest.empty()) {
        return std::nullopt;
    }
    return directory;
}

// A domain with two dots in a row, such as "a..b", becomes "/a//b", which preferencesNodeDirectory
// refuses.
std::string preferencesNodeOfDomain(std::string_view domain) {
    std::string path = "/" + std::string(domain);
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

} // namespace platform::foundation
