#include "platform/ui/web/LayoutStyle.h"

#include <array>
#include <sstream>

namespace platform::ui::web {

namespace {

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// "name=value" words of a fact, by name.
std::string part(const std::vector<std::string>& parts, std::string_view name) {
    for (const auto& word : parts) {
        if (word.size() > name.size() && word.starts_with(name) && word[name.size()] == '=') {
            return word.substr(name.size() + 1);
        }
    }
    return {};
}

// A number of points as CSS pixels; only plain decimal numbers pass, so no fact can inject CSS.
std::string pixels(const std::string& amount) {
    if (amount == "default") {
        return std::to_string(static_cast<int>(defaultPadding)) + "px";
    }
    if (amount.empty() || amount.size() > 12 ||
        amount.find_first_not_of("0123456789.") != std::string::npos) {
        return {};
    }
    return amount + "px";
}

struct Box {
    std::string top, right, bottom, left;

    void add(const std::string& edges, const std::string& amount) {
        bool all = edges == "all";
        bool horizontal = all || edges == "horizontal";
        bool vertical = all || edges == "vertical";
        if (vertical || edges == "top") {
            top = amount;
        }
        if (vertical || edges == "bottom") {
            bottom = amount;
        }
        if (horizontal || edges == "leading") {
            left = amount;
        }
        if (horizontal || edges == "trailing") {
            right = amount;
        }
    }

    std::string css(const char* property) const {
        std::string out;
        auto side = [&](const char* name, const std::string& value) {
            if (!value.empty()) {
                out += std::string(property) + "-" + name + ":" + value + ";";
            }
        };
        side("top", top);
        side("right", right);
        side("bottom", bottom);
        side("left", left);
        return out;
    }
};

std::string colour(const std::string& style) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> colours{{
        {"primary", "var(--label)"},
        {"secondary", "var(--secondary-label)"},
        {"accent", "var(--accent)"},
        {"systemBackground", "var(--background)"},
        {"systemGroupedBackground", "var(--grouped-background)"},
    }};
    for (const auto& [name, css] : colours) {
        if (name == style) {
            return std::string(css);
        }
    }
    return {};
}

void applyFrame(const std::string& value, LayoutStyle& style) {
    auto parts = words(value);
    if (auto width = pixels(part(parts, "width")); !width.empty()) {
        style.css += "width:" + width + ";min-width:" + width + ";max-width:" + width + ";";
        style.classes += " fixed-frame";
    }
    if (auto height = pixels(part(parts, "height")); !height.empty()) {
        style.css += "height:" + height + ";";
    }
    if (part(parts, "maxWidth") == "infinity") {
        style.classes += " max-width";
    }
}

void applyFont(const std::string& value, LayoutStyle& style) {
    std::string name = value.substr(0, value.find('.'));
    style.classes +=
        " font-" + (name.find_first_not_of(
                        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos
                        ? name
                        : std::string("body"));
    if (value.ends_with(".bold")) {
        style.classes += " bold";
    }
}

} // namespace

std::vector<LayoutStyle> layoutLayers(const Element& element) {
    std::vector<LayoutStyle> layers(1);
    Box padding;
    Box margin;
    bool filled = false; // paddings after a background or clip lie outside it
    auto finishLayer = [&] {
        layers.back().css += padding.css("padding") + margin.css("margin");
        padding = {};
        margin = {};
        filled = false;
    };
    for (const auto& fact : element.facts) {
        const std::string& value = fact.value;
        if ((fact.name == "frame" || fact.name == "background") && filled) {
            finishLayer();
            layers.emplace_back();
        }
        LayoutStyle& style = layers.back();
        if (fact.name == "padding") {
            auto parts = words(value);
            if (parts.size() == 2) {
                (filled ? margin : padding).add(parts[0], pixels(parts[1]));
            }
        } else if (fact.name == "frame") {
            applyFrame(value, style);
        } else if (fact.name == "background") {
            auto parts = words(value);
            if (auto css = colour(parts.empty() ? "" : parts[0]); !css.empty()) {
                style.css += "background:" + css + ";";
            }
            filled = true;
        } else if (fact.name == "clipShape") {
            if (auto radius = pixels(part(words(value), "cornerRadius")); !radius.empty()) {
                style.css += "border-radius:" + radius + ";overflow:hidden;";
            }
            filled = true;
        } else if (fact.name == "font") {
            applyFont(value, style);
        } else if (fact.name == "foregroundStyle") {
            if (auto css = colour(value); !css.empty()) {
                style.css += "color:" + css + ";";
            }
        } else if (fact.name == "tint") {
            if (auto css = colour(value); !css.empty()) {
                style.css += "--tint:" + css + ";accent-color:" + css + ";";
            }
        } else if (fact.name == "lineLimit" && value == "1") {
            style.classes += " one-line";
        } else if (fact.name == "multilineTextAlignment") {
            style.classes += value == "trailing" ? " text-trailing"
                             : value == "center" ? " text-center"
                                                 : " text-leading";
        } else if (fact.name == "fixedSize") {
            style.classes += " fixed-size";
        } else if (fact.name == "labelsHidden") {
            style.classes += " labels-hidden";
        } else if (fact.name == "minLength") {
            if (auto length = pixels(value); !length.empty()) {
                style.css += "--min-length:" + length + ";";
            }
        }
    }
    finishLayer();
    return layers;
}

LayoutStyle layoutStyle(const Element& element) {
    return layoutLayers(element).front();
}

} // namespace platform::ui::web
