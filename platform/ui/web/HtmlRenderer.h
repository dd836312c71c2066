#pragma once

#include "platform/ui/Element.h"
#include "platform/ui/Environment.h"

#include <optional>
#include <string>

namespace platform::ui::web {

// Draws a window's element tree as HTML that looks like a phone or tablet app. Every element keeps
// its meaning for tools: the accessibility identifier as data-testid, an ARIA role and an
// accessible name; elements that take events carry their key as the HTML id.
class HtmlRenderer {
public:
    // The markup of the page's app area for `window` (the tree's root).
    static std::string render(const Element& window, std::optional<SizeClass> sizeClass);

private:
    void element(const Element& element);
    // The element itself, without the wrappers its outer layers need.
    void drawn(const Element& element);
    // Containers the runtime names by a "kind" fact (forms, sections, lists, links, split views);
    // false when the kind is not one of them.
    bool drawnAsKind(const Element& element, const std::string& kind);
    void section(const Element& element);
    void listRow(const Element& row);
    void children(const Element& element);

    void window(const Element& element, std::optional<SizeClass> sizeClass);
    void navigationBar(const Element& element);
    void stack(const Element& element);
    void grid(const Element& element);
    void text(const Element& element);
    void image(const Element& element);
    void label(const Element& element);
    void button(const Element& element);
    void textField(const Element& element);
    void toggle(const Element& element);
    void picker(const Element& element);
    void table(const Element& element);
    void tableRow(const Element& row, const char* cellTag);
    void tabBar(const Element& element);
    void sheet(const Element& element);
    void divider(const Element& element);
    void spacer(const Element& element);
    void container(const Element& element, const char* tag, const std::string& classes);

    // `<tag` with the attributes every element carries; the caller closes the tag.
    void open(const char* tag, const Element& element, std::string classes,
              const std::string& extraStyle = {});
    void symbol(const std::string& systemName);

    std::string out_;
    bool insideBar_ = false;
};

// Text made safe for HTML content and attribute values.
std::string escapeHtml(std::string_view text);

} // namespace platform::ui::web
