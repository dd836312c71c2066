#pragma once

#include "platform/ui/Element.h"
#include "platform/ui/Environment.h"

#include <optional>
#include <string>

namespace platform::ui::web {

// Draws a window's element tree as HTML that looks like a phone or tablet app. Every element keeps
// its meaning for tools: the accessibility identifier as data-testid, an ARIA role and an
// accessible name; elements that take events carry their key as the HTML id.
//
// The page can be patched in place: every part that can be drawn again on its own carries its
// patch mark (data-k, a short token of its key; see patchMark). Inside a table row or list row only
// the row carries one, since rows are small. The window's content area carries "content" and each
// presented layer its presentation's mark.
class HtmlRenderer {
public:
    // The markup of the page's app area for `window` (the tree's root).
    static std::string render(const Element& window, std::optional<SizeClass> sizeClass);

    // How a part that carries a patch mark is drawn where it stands.
    enum class Placement {
        Element,  // as any element (with its layout wrappers)
        TableRow, // a row or header row of a table
        ListRow,  // a row of a list
        Layer,    // a sheet or alert over the window
    };
    struct Surroundings {
        bool insideBar = false;              // an item of a navigation bar, or inside one
        const Element* alertTitle = nullptr; // the text naming the alert it is inside
    };
    // The markup of one marked part, as render() would have drawn it there.
    static std::string part(const Element& element, Placement placement,
                            const Surroundings& surroundings);

    // The text of the title that names an alert.
    static const Element* alertTitle(const Element& alert);

private:
    void element(const Element& element);
    // The element itself, without the wrappers its outer layers need.
    void drawn(const Element& element);
    // Stacks the runtime names by a "kind" fact (scroll views, labelled rows, links, columns);
    // false when the kind is not one of them.
    bool drawnAsKind(const Element& element, const std::string& kind);
    void backButton(const Element& element);
    void form(const Element& element);
    void section(const Element& element);
    void list(const Element& element);
    void listRow(const Element& row);
    void splitView(const Element& element);
    void children(const Element& element);

    void window(const Element& element, std::optional<SizeClass> sizeClass);
    void layer(const Element& presentation, bool inert);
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
    void alert(const Element& element);
    void divider(const Element& element);
    void spacer(const Element& element);
    void container(const Element& element, const char* tag, const std::string& classes);

    // ` data-k="..."` for the part being drawn, once; empty otherwise.
    std::string patchMarkAttribute();
    // `<tag` with the attributes every element carries; the caller closes the tag.
    void open(const char* tag, const Element& element, std::string classes,
              const std::string& extraStyle = {});
    void symbol(const std::string& systemName);

    std::string out_;
    bool insideBar_ = false;
    const Element* alertTitle_ = nullptr; // the text that names the alert being drawn
    const Element* marked_ = nullptr;     // the part whose first tag takes its patch mark
    int insideRow_ = 0;
};

// A short token for an element key, unique in practice (64 bits), of URL-safe characters.
std::string patchMark(std::string_view key);

// Text made safe for HTML content and attribute values.
std::string escapeHtml(std::string_view text);

} // namespace platform::ui::web
