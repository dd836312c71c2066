#pragma once

#include <string>
#include <utility>

namespace platform::ui {

// A text shown to the user. A string literal is a localization key (the English text is key and
// fallback); a std::string is shown as it is, like a catalogue name.
class TextContent {
public:
    TextContent() = default;
    TextContent(const char* key) : text_(key), localized_(true) {}
    TextContent(std::string verbatim) : text_(std::move(verbatim)) {}

    static TextContent key(std::string key) {
        TextContent content(std::move(key));
        content.localized_ = true;
        return content;
    }

    const std::string& text() const { return text_; }
    bool isLocalized() const { return localized_; }
    bool operator==(const TextContent&) const = default;

private:
    std::string text_;
    bool localized_ = false;
};

} // namespace platform::ui
