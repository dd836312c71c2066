#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::foundation {

// A localized string table (".strings" file): `"key" = "value";` pairs with C-style escapes and
// comments, stored as UTF-8, or UTF-16 with a byte-order mark.
class StringsTable {
public:
    class SyntaxError : public std::runtime_error {
    public:
        SyntaxError(const std::string& fileName, int line, const std::string& problem);
        int line() const { return line_; }

    private:
        int line_;
    };

    // Throws SyntaxError naming fileName and the line of the first fault.
    static StringsTable parse(std::string_view bytes, const std::string& fileName);

    // A file that cannot be read or has a syntax error counts as no table; the syntax error is
    // written to standard error so that whoever ships the file can find it.
    static std::optional<StringsTable> load(const std::filesystem::path& file);

    std::optional<std::string> string(std::string_view key) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

} // namespace platform::foundation
