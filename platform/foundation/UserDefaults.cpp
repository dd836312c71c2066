#include "platform/foundation/UserDefaults.h"

#include "platform/cf/Utf.h"
#include "platform/foundation/HomeDirectory.h"
#include "platform/foundation/UserDatabase.h"
#include "platform/foundation/WholeFile.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace platform::foundation {

namespace {

// java.util.prefs stores a node name verbatim when every character is plain, otherwise as "_"
// followed by its UTF-16BE bytes in an alternative Base64 alphabet that is safe in file names.
bool isPlainNameChar(char16_t c) {
    return c > 0x1f && c < 0x7f && c != '/' && c != '.' && c != '_';
}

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

std::string nodePathOfDomain(std::string_view domain) {
    std::string path = "/" + std::string(domain);
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

std::optional<std::string> decodeEntities(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            result += text[i];
            continue;
        }
        auto end = text.find(';', i);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        auto name = text.substr(i + 1, end - i - 1);
        static constexpr std::pair<std::string_view, char> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        auto match = std::find_if(std::begin(named), std::end(named),
                                  [&](const auto& entity) { return entity.first == name; });
        if (match != std::end(named)) {
            result += match->second;
        } else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x';
            auto digits = std::string(name.substr(hex ? 2 : 1));
            if (digits.empty() || digits.size() > 8 ||
                digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                    std::string::npos) {
                return std::nullopt;
            }
            unsigned long codePoint = std::stoul(digits, nullptr, hex ? 16 : 10);
            if (codePoint == 0 || codePoint > 0x10FFFF ||
                (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
                return std::nullopt;
            }
            cf::appendUtf8(result, static_cast<char32_t>(codePoint));
        } else {
            return std::nullopt;
        }
        i = end;
    }
    return result;
}

// Reads the <map><entry key=".." value=".."/>...</map> document that java.util.prefs writes.
class PreferencesXmlReader {
public:
    explicit PreferencesXmlReader(std::string_view text) : text_(text) {}

    std::optional<UserDefaults::Entries> entries() {
        UserDefaults::Entries result;
        bool sawMap = false;
        int depth = 0;
        while (true) {
            auto open = text_.find('<', position_);
            if (open == std::string_view::npos) {
                break;
            }
            position_ = open;
            if (!skipDeclarationOrComment()) {
                return std::nullopt;
            }
            if (position_ != open) {
                continue;
            }
            auto tag = readTag();
            if (!tag) {
                return std::nullopt;
            }
            if (tag->closing) {
                --depth;
                continue;
            }
            if (depth == 0 && (sawMap || tag->name != "map")) {
                return std::nullopt;
            }
            sawMap = sawMap || tag->name == "map";
            if (depth == 1 && tag->name == "entry") {
                auto key = tag->attribute("key");
                auto value = tag->attribute("value");
                if (!key || !value) {
                    return std::nullopt;
                }
                result.emplace_back(*key, *value);
            }
            if (!tag->selfClosing) {
                ++depth;
            }
        }
        if (!sawMap || depth != 0) {
            return std::nullopt;
        }
        return result;
    }

private:
    struct Tag {
        std::string name;
        std::vector<std::pair<std::string, std::string>> attributes;
        bool closing = false;
        bool selfClosing = false;

        std::optional<std::string> attribute(std::string_view attributeName) const {
            for (const auto& [attributeKey, value] : attributes) {
                if (attributeKey == attributeName) {
                    return value;
                }
            }
            return std::nullopt;
        }
    };

    // Skips "<?...?>", "<!--...-->" and "<!DOCTYPE ...>"; false when one is not closed.
    bool skipDeclarationOrComment() {
        auto rest = text_.substr(position_);
        std::string_view terminator;
        if (rest.starts_with("<?")) {
            terminator = "?>";
        } else if (rest.starts_with("<!--")) {
            terminator = "-->";
        } else if (rest.starts_with("<!")) {
            terminator = ">";
        } else {
            return true;
        }
        auto end = text_.find(terminator, position_ + 2);
        if (end == std::string_view::npos) {
            return false;
        }
        position_ = end + terminator.size();
        return true;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace() {
        while (position_ < text_.size() && isSpace(text_[position_])) {
            ++position_;
        }
    }

    std::string readName() {
        auto start = position_;
        while (position_ < text_.size() && !isSpace(text_[position_]) &&
               std::string_view("=/>\"'<").find(text_[position_]) == std::string_view::npos) {
            ++position_;
        }
        return std::string(text_.substr(start, position_ - start));
    }

    std::optional<Tag> readTag() {
        Tag tag;
        ++position_; // '<'
        if (position_ < text_.size() && text_[position_] == '/') {
            tag.closing = true;
            ++position_;
        }
        tag.name = readName();
        if (tag.name.empty()) {
            return std::nullopt;
        }
        while (true) {
            skipSpace();
            if (position_ >= text_.size()) {
                return std::nullopt;
            }
            if (text_.substr(position_).starts_with("/>") && !tag.closing) {
                tag.selfClosing = true;
                position_ += 2;
                return tag;
            }
            if (text_[position_] == '>') {
                ++position_;
                return tag;
            }
            if (tag.closing) {
                return std::nullopt;
            }
            auto name = readName();
            skipSpace();
            if (name.empty() || position_ >= text_.size() || text_[position_] != '=') {
                return std::nullopt;
            }
            ++position_;
            skipSpace();
            if (position_ >= text_.size() ||
                (text_[position_] != '"' && text_[position_] != '\'')) {
                return std::nullopt;
            }
            char quote = text_[position_++];
            auto end = text_.find(quote, position_);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            auto value = decodeEntities(text_.substr(position_, end - position_));
            if (!value) {
                return std::nullopt;
            }
            tag.attributes.emplace_back(std::move(name), std::move(*value));
            position_ = end + 1;
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

std::string escapeAttribute(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\n':
            escaped += "&#10;";
            break;
        case '\r':
            escaped += "&#13;";
            break;
        case '\t':
            escaped += "&#9;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string preferencesXml(const UserDefaults::Entries& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                      "<!DOCTYPE map SYSTEM \"http://java.sun.com/dtd/preferences.dtd\">\n"
                      "<map MAP_XML_VERSION=\"1.0\">\n";
    for (const auto& [key, value] : entries) {
        xml += "  <entry key=\"" + escapeAttribute(key) + "\" value=\"" + escapeAttribute(value) +
               "\"/>\n";
    }
    return xml + "</map>\n";
}

std::string userName() {
    auto user = UserDatabase::currentUser();
    return user ? user->name : std::to_string(getuid());
}

// The same advisory lock a JVM takes on the user tree before it writes, so neither side sees a
// half-written file of the other.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& root) {
        auto file = root / (".user.lock." + userName());
        descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor_ >= 0) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fcntl(descriptor_, F_SETLKW, &lock) != 0) {
                ::close(descriptor_);
                descriptor_ = -1;
            }
        }
    }
    ~StoreLock() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

} // namespace

UserDefaults::UserDefaults(std::string_view domain, std::optional<std::filesystem::path> storeRoot)
    : storeRoot_(std::move(storeRoot)), nodePath_(nodePathOfDomain(domain)) {}

UserDefaults UserDefaults::global(std::optional<std::filesystem::path> storeRoot) {
    return UserDefaults("", std::move(storeRoot));
}

std::optional<std::filesystem::path> UserDefaults::userStoreRoot() {
    auto home = HomeDirectory::javaUserHome();
    if (!home) {
        return std::nullopt;
    }
    return std::filesystem::path(*home) / ".java" / ".userPrefs";
}

std::optional<std::filesystem::path> UserDefaults::nodeDirectory(const std::filesystem::path& root,
                                                                 std::string_view nodePath) {
    auto directory = root;
    std::string_view rest = nodePath;
    while (rest.starts_with('/')) {
        rest.remove_prefix(1);
        auto slash = rest.find('/');
        auto name = rest.substr(0, slash);
        if (name.empty()) {
            return rest.empty() ? std::optional(directory) : std::nullopt;
        }
        directory /= directoryName(name);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!rest.empty()) {
        return std::nullopt;
    }
    return directory;
}

std::optional<UserDefaults::Entries> UserDefaults::node(std::string_view nodePath) const {
    if (!storeRoot_) {
        return std::nullopt;
    }
    auto directory = nodeDirectory(*storeRoot_, nodePath);
    if (!directory) {
        return std::nullopt;
    }
    auto text = readWholeFile(*directory / "prefs.xml");
    if (!text) {
        return std::nullopt;
    }
    return parsePreferencesXml(*text);
}

std::optional<UserDefaults::Entries> UserDefaults::parsePreferencesXml(std::string_view text) {
    return PreferencesXmlReader(text).entries();
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    auto entries = node(nodePath_);
    if (!entries) {
        return std::nullopt;
    }
    for (const auto& [name, value] : *entries) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

bool UserDefaults::setString(std::string_view key, std::string_view value) const {
    if (!storeRoot_) {
        return false;
    }
    auto directory = nodeDirectory(*storeRoot_, nodePath_);
    std::error_code error;
    if (!directory || (std::filesystem::create_directories(*directory, error), error)) {
        return false;
    }
    StoreLock lock(*storeRoot_);
    if (!lock.held()) {
        return false;
    }
    auto file = *directory / "prefs.xml";
    Entries entries;
    if (std::filesystem::exists(file, error)) {
        auto existing = node(nodePath_);
        if (!existing) {
            return false;
        }
        entries = std::move(*existing);
    }
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const auto& entry) { return entry.first == key; });
    if (found != entries.end()) {
        found->second = value;
    } else {
        entries.emplace_back(key, value);
    }
    auto temporary = *directory / ("prefs.xml." + std::to_string(getpid()) + ".tmp");
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << preferencesXml(entries);
        if (!stream.flush()) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace platform::foundation
