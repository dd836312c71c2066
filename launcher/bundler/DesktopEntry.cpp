#include "launcher/bundler/DesktopEntry.h"

#include <string_view>

namespace ketrix::bundler {

namespace {

// A string value: backslashes are the one escape a name or path needs.
std::string escapeValue(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// The Exec key's program: one double-quoted argument in which ", `, $ and \ are escaped, '%' is
// doubled (it starts field codes), and then the value's own backslash escaping is applied.
std::string execValue(const std::string& program) {
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return escapeValue(quoted + "\"");
}

} // namespace

std::string desktopEntry(const std::string& name, const std::filesystem::path& executable,
                         const std::optional<std::filesystem::path>& icon) {
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Version=1.5\n"
                        "Name=" +
                        escapeValue(name) +
                        "\n"
                        "Exec=" +
                        execValue(executable.string()) + "\n";
    if (icon) {
        entry += "Icon=" + escapeValue(icon->string()) + "\n";
    }
    entry += "Terminal=false\n";
    return entry;
}

} // namespace ketrix::bundler
