#include "platform/ui/detail/ElementTreeBuilder.h"

namespace platform::ui {

namespace {

void flattenInto(const RenderNode& node, std::vector<Element>& out) {
    if (node.host != nullptr) {
        size_t first = out.size();
        for (const auto& child : node.host->output) {
            flattenInto(child, out);
        }
        for (size_t i = first; i < out.size(); ++i) {
            if (node.identifier && out[i].identifier.empty()) {
                out[i].identifier = *node.identifier;
            }
            out[i].facts.insert(out[i].facts.end(), node.facts.begin(), node.facts.end());
        }
        return;
    }
    Element element = node.element;
    for (const auto& child : node.children) {
        flattenInto(child, element.children);
    }
    out.push_back(std::move(element));
}

bool isPresentation(Role role) {
    return role == Role::Sheet || role == Role::Alert;
}

void extractSheets(Element& element, std::vector<Element>& sheets) {
    for (auto child = element.children.begin(); child != element.children.end();) {
        if (isPresentation(child->role)) {
            Element sheet = std::move(*child);
            child = element.children.erase(child);
            extractSheets(sheet, sheets);
            sheets.push_back(std::move(sheet));
        } else {
            extractSheets(*child, sheets);
            ++child;
        }
    }
}

// Collects the navigation title, its display mode and the toolbar items of one navigation stack's
// content, leaving nested stacks to themselves.
struct BarContent {
    std::optional<std::string> title;
    std::optional<std::string> displayMode;
    std::vector<Element> items;
};

void collectBarContent(Element& element, BarContent& bar) {
    if (auto title = element.fact("navigationTitle")) {
        bar.title = title;
    }
    if (auto mode = element.fact("navigationBarTitleDisplayMode")) {
        bar.displayMode = mode;
    }
    for (auto child = element.children.begin(); child != element.children.end();) {
        if (child->role == Role::Toolbar) {
            for (auto& item : child->children) {
                bar.items.push_back(std::move(item));
            }
            child = element.children.erase(child);
        } else {
            if (child->role != Role::NavigationStack && !isPresentation(child->role)) {
                collectBarContent(*child, bar);
            }
            ++child;
        }
    }
}

void arrangeNavigationBars(Element& element) {
    if (element.role == Role::NavigationStack) {
        BarContent content;
        collectBarContent(element, content);
        Element bar;
        bar.key = element.key + "/bar";
        bar.role = Role::NavigationBar;
        bar.label = content.title.value_or("");
        if (content.displayMode) {
            bar.setFact("titleDisplayMode", *content.displayMode);
        }
        if (content.title) {
            Element heading;
            heading.key = bar.key + "/title";
            heading.role = Role::Heading;
            heading.label = *content.title;
            bar.children.push_back(std::move(heading));
        }
        for (auto& item : content.items) {
            bar.children.push_back(std::move(item));
        }
        element.children.insert(element.children.begin(), std::move(bar));
    }
    for (auto& child : element.children) {
        arrangeNavigationBars(child);
    }
}

bool isNamedByContent(Role role) {
    return role == Role::Button || role == Role::Option || role == Role::Tab || role == Role::Row ||
           role == Role::ListItem || role == Role::Cell;
}

void collectTexts(const Element& element, std::vector<std::string>& texts) {
    for (const auto& child : element.children) {
        if ((child.role == Role::Text || child.role == Role::Label) && !child.label.empty()) {
            texts.push_back(child.label);
        } else if (child.role != Role::Switch && child.role != Role::TextField) {
            collectTexts(child, texts);
        }
    }
}

void completeNames(Element& element) {
    for (auto& child : element.children) {
        completeNames(child);
    }
    if (isNamedByContent(element.role) && element.label.empty()) {
        std::vector<std::string> texts;
        collectTexts(element, texts);
        for (const auto& text : texts) {
            element.label += (element.label.empty() ? "" : ", ") + text;
        }
    }
    if (element.role == Role::Picker) {
        for (const auto& option : element.children) {
            if (option.role == Role::Option && option.selected) {
                element.value = option.label;
            }
        }
    }
}

} // namespace

Element buildElementTree(const ViewHost& root) {
    Element window;
    window.key = "window";
    window.role = Role::Window;
    for (const auto& node : root.output) {
        flattenInto(node, window.children);
    }
    std::vector<Element> sheets;
    extractSheets(window, sheets);
    for (auto& sheet : sheets) {
        window.children.push_back(std::move(sheet));
    }
    arrangeNavigationBars(window);
    completeNames(window);
    return window;
}

} // namespace platform::ui
