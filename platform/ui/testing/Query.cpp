/*
 * Looks up elements by running a chain of steps over the app's current element tree, then reads
 * the matches or performs user actions on them. Builder calls return a longer copy of the query,
 * and no lookup happens until a read or action calls evaluate(). What needs a single element goes
 * through one(), which reports any other number of matches through fail(), with the query's
 * description and a dump of the tree. Actions pass the found element's key to the app. A query
 * holds a plain pointer to its App, so the App must outlive it.
 */
#include "platform/ui/testing/Query.h"

#include "platform/ui/testing/App.h"

#include <algorithm>
#include <set>

namespace platform::ui::testing {

namespace {

bool matchesText(const Element& element, const std::string& text, bool byIdentifierOnly) {
    return element.identifier == text || (!byIdentifierOnly && element.label == text);
}

// An absent role or text places no restriction. orRole widens a role that is set; when it is empty
// the comparison with it is false, so it lets nothing extra through.
bool matches(const Element& element, const std::optional<Role>& role,
             const std::optional<std::string>& text, bool byIdentifierOnly,
             std::optional<Role> orRole = std::nullopt) {
    return (!role || element.role == *role || element.role == orRole) &&
           (!text || matchesText(element, *text, byIdentifierOnly));
}

// Walks depth-first with its own stack and appends matches in tree order. The starting element
// itself is not tested, and the search goes on below a match, so nested matches are found too.
void collectDescendants(const Element& from, const std::optional<Role>& role,
                        const std::optional<std::string>& text, bool byIdentifierOnly,
                        std::optional<Role> orRole, std::vector<const Element*>& out,
                        std::set<const Element*>& seen) {
    std::vector<const Element*> pending;
    // Children go on the stack last to first because the back is popped first: a, b are pushed as
    // b, a, so a and its whole subtree are visited before b.
    for (auto child = from.children.rbegin(); child != from.children.rend(); ++child) {
        pending.push_back(&*child);
    }
    while (!pending.empty()) {
        const Element* element = pending.back();
        pending.pop_back();
        // The order of the two conditions matters: an element enters `seen` only once it matches,
        // and a second visit from another starting element then adds nothing to `out`.
        if (matches(*element, role, text, byIdentifierOnly, orRole) &&
            seen.insert(element).second) {
            out.push_back(element);
        }
        for (auto child = element->children.rbegin(); child != element->children.rend(); ++child) {
            pending.push_back(&*child);
        }
    }
}

// Compares whole labels, not parts of them, and ignores identifiers. The element's own label
// counts as well as those at any depth below it.
bool containsText(const Element& element, const std::string& text) {
    if (element.label == text) {
        return true;
    }
    return std::any_of(element.children.begin(), element.children.end(),
                       [&text](const Element& child) { return containsText(child, text); });
}

// UTF-8 characters of `text`, each as it would be typed.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence. For "ä" (C3 A4), 0xC3 >> 5 is 0x6, so
        // two bytes are taken together. substr() stops at the end of the text, so a sequence cut
        // short there gives a shorter last piece.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

// Works on a copy, so a stored query can serve as the common start of several longer ones without
// changing.
Query Query::with(Step step) const {
    Query next = *this;
    next.steps_.push_back(std::move(step));
    return next;
}

Query Query::descendants(Role role) const {
    return with({Step::Kind::Descendants, role, std::nullopt});
}
Query Query::descendants(Role role, std::string identifierOrLabel) const {
    return with({Step::Kind::Descendants, role, std::move(identifierOrLabel)});
}
Query Query::matching(Role role) const {
    return with({Step::Kind::Filter, role, std::nullopt});
}
Query Query::matching(std::string identifierOrLabel) const {
    return with({Step::Kind::Filter, std::nullopt, std::move(identifierOrLabel)});
}
// Counts from zero. The index is checked in evaluate(), where one past the end gives no match
// instead of an error.
Query Query::at(size_t index) const {
    Step step{Step::Kind::Index, std::nullopt, std::nullopt};
    step.index = index;
    return with(step);
}

namespace {
// Turns the shortcuts' default argument into "no text condition". Without it, buttons() would look
// for buttons whose identifier or label is empty instead of finding all buttons.
std::optional<std::string> optionalText(std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}
} // namespace

Query Query::containing(std::string text) const {
    return with({Step::Kind::Containing, std::nullopt, std::move(text)});
}

Query Query::buttons(std::string identifierOrLabel) const {
    return with(
        {Step::Kind::Descendants, Role::Button, optionalText(std::move(identifierOrLabel))});
}
Query Query::switches(std::string identifierOrLabel) const {
    return with(
        {Step::Kind::Descendants, Role::Switch, optionalText(std::move(identifierOrLabel))});
}
Query Query::textFields(std::string identifierOrLabel) const {
    return with(
        {Step::Kind::Descendants, Role::TextField, optionalText(std::move(identifierOrLabel))});
}
Query Query::staticTexts(std::string identifierOrLabel) const {
    return with({Step::Kind::Descendants, Role::Text, optionalText(std::move(identifierOrLabel))});
}
Query Query::rows() const {
    Step step{Step::Kind::Descendants, Role::Row, std::nullopt};
    // Accepting both roles in one step keeps table rows and list items in a single tree order.
    step.orRole = Role::ListItem;
    return with(step);
}
Query Query::cells() const {
    return descendants(Role::Cell);
}
Query Query::element(std::string identifier) const {
    Step step{Step::Kind::Descendants, std::nullopt, std::move(identifier)};
    // Makes matchesText() skip the label, so an element that merely shows this text is not found.
    step.byIdentifierOnly = true;
    return with(step);
}

// Starts with the root alone and lets each step replace the current set. An empty set stays empty
// through the remaining steps. The pointers lead into the app's tree, so use them before the next
// action and evaluate again afterwards.
std::vector<const Element*> Query::evaluate() const {
    std::vector<const Element*> current{&app_->tree()};
    for (const auto& step : steps_) {
        std::vector<const Element*> next;
        switch (step.kind) {
        case Step::Kind::Descendants: {
            // Shared by all starting elements of this step. If a stack and another stack inside it
            // are both current, a text in the inner one is reached twice but must count once.
            std::set<const Element*> seen;
            for (const Element* element : current) {
                collectDescendants(*element, step.role, step.text, step.byIdentifierOnly,
                                   step.orRole, next, seen);
            }
            break;
        }
        case Step::Kind::Filter:
            for (const Element* element : current) {
                if (matches(*element, step.role, step.text, step.byIdentifierOnly, step.orRole)) {
                    next.push_back(element);
                }
            }
            break;
        case Step::Kind::Index:
            if (step.index < current.size()) {
                next.push_back(current[step.index]);
            }
            break;
        case Step::Kind::Containing:
            for (const Element* element : current) {
                // The text is dereferenced unchecked; containing() fills it in for this kind of
                // step.
                if (containsText(*element, *step.text)) {
                    next.push_back(element);
                }
            }
            break;
        }
        current = std::move(next);
    }
    return current;
}

size_t Query::count() const {
    return evaluate().size();
}

std::vector<Element> Query::all() const {
    std::vector<Element> out;
    for (const Element* element : evaluate()) {
        out.push_back(*element);
    }
    return out;
}

std::vector<std::string> Query::labels() const {
    std::vector<std::string> out;
    for (const Element* element : evaluate()) {
        out.push_back(element->label);
    }
    return out;
}

// Returns a reference into the tree, which suits immediate use. get() copies the element for
// callers that keep it.
const Element& Query::one() const {
    auto found = evaluate();
    if (found.size() != 1) {
        fail(found.empty() ? "no element matches"
                           : std::to_string(found.size()) + " elements match, one was expected");
    }
    return *found.front();
}

Element Query::get() const {
    return one();
}

bool Query::isOn() const {
    // The role is checked after the lookup, so a wrong role is reported differently from a missing
    // element. A switch that is on has the value "1".
    const Element& element = one();
    if (element.role != Role::Switch) {
        fail("the element is a " + std::string(roleName(element.role)) + ", not a switch");
    }
    return element.value == "1";
}

void Query::fail(const std::string& problem) const {
    throw QueryError(description() + ": " + problem + ".\n" + app_->dump());
}

// Spells the chain out as calls on `app`. Shortcuts appear in their general form: buttons("Add")
// is written as .descendants(...) with the role's name and "Add".
std::string Query::description() const {
    std::string out = "app";
    for (const auto& step : steps_) {
        switch (step.kind) {
        case Step::Kind::Descendants:
            out += step.byIdentifierOnly ? ".element" : ".descendants";
            out += "(";
            if (step.role) {
                out += roleName(*step.role);
            }
            if (step.text) {
                out += (step.role ? ", \"" : "\"") + *step.text + "\"";
            }
            out += ")";
            break;
        case Step::Kind::Filter:
            // matching() sets either a role or a text, so the text can be dereferenced when there
            // is no role.
            out += ".matching(" +
                   (step.role ? std::string(roleName(*step.role)) : "\"" + *step.text + "\"") + ")";
            break;
        case Step::Kind::Index:
            out += ".at(" + std::to_string(step.index) + ")";
            break;
        case Step::Kind::Containing:
            out += ".containing(\"" + *step.text + "\")";
            break;
        }
    }
    return out;
}

void Query::tap() const {
    app_->perform({one().key, ActionKind::Tap}, description() + ".tap()");
}

void Query::typeText(const std::string& text) const {
    for (const auto& character : characters(text)) {
        // Looks the field up again for each character, because the previous edit may have changed
        // both tree and value. Typing "cä" into "ab" sends "abc", then "abcä". An empty text sends
        // nothing and does not even look for the field.
        const Element& field = one();
        app_->perform({field.key, ActionKind::SetText, field.value + character},
                      description() + ".typeText()");
    }
}

void Query::clearText() const {
    app_->perform({one().key, ActionKind::SetText, ""}, description() + ".clearText()");
}

void Query::setOn(bool on) const {
    // isOn() also checks that the element is a switch, so a wrong role fails here even if no
    // change would be needed.
    if (isOn() != on) {
        app_->perform({one().key, ActionKind::SetOn, "", on}, description() + ".setOn()");
    }
}

void Query::select(const std::string& option) const {
    const Element& picker = one();
    // Looks at the picker's direct children with the Option role and takes the first that fits. An
    // entry made of several texts can be named by one of them.
    for (const auto& entry : picker.children) {
        if (entry.role == Role::Option && (entry.label == option || containsText(entry, option))) {
            app_->perform({entry.key, ActionKind::Tap},
                          description() + ".select(\"" + option + "\")");
            return;
        }
    }
    fail("no entry named \"" + option + "\"");
}

void Query::sortBy(const std::string& columnTitle) const {
    const Element& table = one();
    // Headers are expected two levels down, inside a child of the table. One call makes one tap,
    // so the resulting direction depends on the table's current order.
    for (const auto& row : table.children) {
        for (const auto& header : row.children) {
            if (header.role == Role::ColumnHeader && header.label == columnTitle) {
                app_->perform({header.key, ActionKind::Tap},
                              description() + ".sortBy(\"" + columnTitle + "\")");
                // Leaves both loops straight after the action, so the references into the tree are
                // not used once it may have changed.
                return;
            }
        }
    }
    fail("no column header \"" + columnTitle + "\"");
}

void Query::swipeDelete() const {
    app_->perform({one().key, ActionKind::SwipeDelete}, description() + ".swipeDelete()");
}

} // namespace platform::ui::testing
