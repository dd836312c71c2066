#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// A locale named by its identifier ("de_DE", "en_us", "de-CH"). The device locale is the process
// locale from the environment, unless the program chose another one at start (--locale).
class Locale {
public:
    explicit Locale(std::string identifier);

    const std::string& identifier() const { return identifier_; }

    // "de" for "de_AT"; none for the POSIX locale or an identifier without a language.
    std::optional<std::string> languageCode() const;

    static Locale current();
    static void setCurrent(std::optional<Locale> locale);

    // The identifier of a POSIX locale setting: "de_DE.UTF-8@euro" gives "de_DE"; "C" and
    // "POSIX" give the empty identifier.
    static std::string identifierFromPosix(std::string_view setting);

private:
    std::string identifier_;
};

} // namespace platform::foundation
