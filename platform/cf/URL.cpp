/*
 * Checks text against the URL alphabet and, if it passes, wraps the string in a URL that shares
 * it. Nothing is normalised, so equality compares the text unit by unit and "%2f" differs from
 * "%2F".
 */
#include "platform/cf/URL.h"

#include <string_view>

namespace platform::cf {
namespace {

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isUrlCharacter(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
        return true;
    }
    // Unreserved marks, reserved delimiters, and the brackets of literal IPv6 hosts.
    return std::u16string_view(u"-_.!~*'();/?:@&=+$,[]").find(c) != std::u16string_view::npos;
}

bool isValidUrlText(std::u16string_view text) {
    bool seenFragment = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'%') {
            // Both digits must lie inside the text: for "%4", i + 2 is 2, which equals the size,
            // so it is refused.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            // Skips the two digits; the loop's own increment steps past the percent sign.
            i += 2;
        } else if (c == u'#') {
            // '#' is absent from isUrlCharacter() so that it can be counted here.
            if (seenFragment) {
                return false;
            }
            seenFragment = true;
        } else if (!isUrlCharacter(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

TypeID URL::getTypeID() {
    static const TypeID type = registerType("CFURL");
    return type;
}

URL* URL::createWithString(String& text) {
    return isValidUrlText(text.characters()) ? new URL(text) : nullptr;
}

bool URL::equals(const Object& other) const {
    return string_->equals(*static_cast<const URL&>(other).string_);
}

std::string URL::description() const {
    return string_->utf8();
}

} // namespace platform::cf
