#pragma once

#include "platform/ui/Element.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::ui::testing {

class App;

// A query that found no element, several where one was needed, or an element that refused the
// action. The message holds the element tree.
class QueryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A description of elements, looked up in the current tree each time it is used (so it can be
// kept across actions). Reading a property or acting needs exactly one match; narrow a query with
// matching() or at() when the description fits several.
class Query {
public:
    // Elements below the current matches with this role (and this identifier or label).
    Query descendants(Role role) const;
    Query descendants(Role role, std::string identifierOrLabel) const;
    // Keeps the matches with this role, or whose identifier or label is this text.
    Query matching(Role role) const;
    Query matching(std::string identifierOrLabel) const;
    Query at(size_t index) const;
    // Keeps the matches that show this text themselves or somewhere inside.
    Query containing(std::string text) const;

    Query buttons(std::string identifierOrLabel = {}) const;
    Query switches(std::string identifierOrLabel = {}) const;
    Query textFields(std::string identifierOrLabel = {}) const;
    Query staticTexts(std::string identifierOrLabel = {}) const;
    Query rows() const; // of tables and of lists
    Query cells() const;
    Query element(std::string identifier) const;

    size_t count() const;
    bool exists() const { return count() > 0; }
    std::vector<Element> all() const;
    Element get() const; // the one match

    std::string label() const { return get().label; }
    std::string value() const { return get().value; }
    std::string identifier() const { return get().identifier; }
    bool isEnabled() const { return get().enabled; }
    bool isSelected() const { return get().selected; }
    bool isOn() const;
    std::optional<std::string> fact(const std::string& name) const { return get().fact(name); }
    // Labels of the matches, in tree order.
    std::vector<std::string> labels() const;

    // Each action goes the way a user's does and returns once the screen has settled.
    void tap() const;
    void typeText(const std::string& text) const; // one edit per character, appended
    void clearText() const;
    void setOn(bool on) const; // a tap on the switch when it is not already in that state
    void select(const std::string& option) const;      // on a picker: the entry with this name
    void sortBy(const std::string& columnTitle) const; // on a table: tap that column's header
    void swipeDelete() const;

    std::string description() const;

private:
    friend class App;
    struct Step {
        enum class Kind { Descendants, Filter, Index, Containing } kind;
        std::optional<Role> role;
        std::optional<std::string> text;
        size_t index = 0;
        bool byIdentifierOnly = false;
        std::optional<Role> orRole; // a second role that matches as well
    };

    Query(App& app, std::vector<Step> steps) : app_(&app), steps_(std::move(steps)) {}
    Query with(Step step) const;
    std::vector<const Element*> evaluate() const;
    const Element& one() const;
    [[noreturn]] void fail(const std::string& problem) const;

    App* app_;
    std::vector<Step> steps_;
};

} // namespace platform::ui::testing
