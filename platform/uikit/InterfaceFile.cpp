#include "platform/uikit/InterfaceFile.h"

#include "platform/foundation/ObjCException.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>

namespace platform::uikit {

namespace {

using nlohmann::json;

// Deeper than any screen needs; keeps a faulty file from exhausting the stack.
constexpr int maximumDepth = 64;

class Fault {
public:
    explicit Fault(const std::string& fileName) : fileName_(fileName) {}
    [[noreturn]] void raise(const std::string& place, const std::string& problem) const {
        throw ObjCException("NSInvalidArgumentException",
                            fileName_ + ": " + (place.empty() ? "" : place + ": ") + problem);
    }

private:
    const std::string& fileName_;
};

// One JSON object of the file, read key by key, with its place for messages.
class ObjectReader {
public:
    ObjectReader(const json& value, std::string place, const Fault& fault)
        : object_(value), place_(std::move(place)), fault_(fault) {
        if (!object_.is_object()) {
            fault_.raise(place_, "expected an object");
        }
    }

    const std::string& place() const { return place_; }

    void allowOnly(std::initializer_list<std::string_view> keys) const {
        for (const auto& [key, value] : object_.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                fault_.raise(place_, "unknown key \"" + key + "\"");
            }
        }
    }

    std::optional<std::string> optionalString(const char* key) const {
        const json* value = find(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        if (!value->is_string()) {
            fault_.raise(place_, std::string("\"") + key + "\" must be a string");
        }
        return value->get<std::string>();
    }

    std::string requiredString(const char* key) const {
        auto value = optionalString(key);
        if (!value || value->empty()) {
            fault_.raise(place_, std::string("\"") + key + "\" is missing");
        }
        return *value;
    }

    std::optional<double> optionalNumber(const char* key) const {
        const json* value = find(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        if (!value->is_number()) {
            fault_.raise(place_, std::string("\"") + key + "\" must be a number");
        }
        return value->get<double>();
    }

    const json* optionalObject(const char* key) const { return find(key); }

    // Calls `each` with every element of the array `key` and its place.
    void forEach(const char* key, const std::function<void(const json&, std::string)>& each) const {
        const json* value = find(key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_array()) {
            fault_.raise(place_, std::string("\"") + key + "\" must be an array");
        }
        for (std::size_t index = 0; index < value->size(); ++index) {
            each((*value)[index], prefix() + key + "[" + std::to_string(index) + "]");
        }
    }

    std::string prefix() const { return place_.empty() ? "" : place_ + "."; }

private:
    const json* find(const char* key) const {
        auto found = object_.find(key);
        return found == object_.end() ? nullptr : &*found;
    }

    const json& object_;
    std::string place_;
    const Fault& fault_;
};

class Parser {
public:
    explicit Parser(const std::string& fileName) : fault_(fileName) {}

    InterfaceFile parse(const json& document) {
        ObjectReader root(document, "", fault_);
        root.allowOnly({"initialViewController", "viewControllers"});
        InterfaceFile file;
        root.forEach("viewControllers", [&](const json& value, std::string place) {
            file.viewControllers.push_back(viewController(ObjectReader(value, place, fault_)));
        });
        file.initialViewController = root.requiredString("initialViewController");
        if (file.viewController(file.initialViewController) == nullptr) {
            fault_.raise("initialViewController",
                         "no view controller has the id \"" + file.initialViewController + "\"");
        }
        return file;
    }

private:
    InterfaceFile::ViewController viewController(const ObjectReader& reader) {
        reader.allowOnly({"id", "customClass", "view", "outlets", "actions"});
        InterfaceFile::ViewController controller;
        controller.id = uniqueId(reader);
        controller.customClass = reader.optionalString("customClass").value_or("UIViewController");
        viewIds_.clear();
        if (const json* view = reader.optionalObject("view")) {
            controller.view = this->view(ObjectReader(*view, reader.prefix() + "view", fault_), 1);
        }
        reader.forEach("outlets", [&](const json& value, std::string place) {
            ObjectReader outlet(value, std::move(place), fault_);
            outlet.allowOnly({"property", "destination"});
            InterfaceFile::Outlet connection{outlet.requiredString("property"),
                                             outlet.requiredString("destination")};
            if (!viewIds_.contains(connection.destination)) {
                fault_.raise(outlet.place(), "no view of this controller has the id \"" +
                                                 connection.destination + "\"");
            }
            controller.outlets.push_back(std::move(connection));
        });
        reader.forEach("actions", [&](const json& value, std::string place) {
            controller.actions.push_back(action(ObjectReader(value, std::move(place), fault_)));
        });
        return controller;
    }

    InterfaceFile::View view(const ObjectReader& reader, int depth) {
        if (depth > maximumDepth) {
            fault_.raise(reader.place(),
                         "views are nested more than " + std::to_string(maximumDepth) + " deep");
        }
        reader.allowOnly({"id", "class", "accessibilityIdentifier", "layoutMargins", "placeholder",
                          "text", "title", "subviews"});
        InterfaceFile::View view;
        view.id = uniqueId(reader);
        view.className = reader.requiredString("class");
        view.accessibilityIdentifier = reader.optionalString("accessibilityIdentifier");
        view.layoutMargins = reader.optionalNumber("layoutMargins");
        view.placeholder = reader.optionalString("placeholder");
        view.text = reader.optionalString("text");
        view.title = reader.optionalString("title");
        viewIds_.insert(view.id);
        reader.forEach("subviews", [&](const json& value, std::string place) {
            view.subviews.push_back(this->view(ObjectReader(value, place, fault_), depth + 1));
        });
        return view;
    }

    InterfaceFile::Action action(const ObjectReader& reader) const {
        reader.allowOnly({"selector", "source", "event"});
        InterfaceFile::Action connection;
        connection.selector = reader.requiredString("selector");
        connection.source = reader.requiredString("source");
        auto eventName = reader.requiredString("event");
        auto event = UIControl::eventNamed(eventName);
        if (!event) {
            fault_.raise(reader.place(), "unknown event \"" + eventName +
                                             "\" (use touchUpInside or editingChanged)");
        }
        connection.event = *event;
        if (!viewIds_.contains(connection.source)) {
            fault_.raise(reader.place(),
                         "no view of this controller has the id \"" + connection.source + "\"");
        }
        return connection;
    }

    std::string uniqueId(const ObjectReader& reader) {
        auto id = reader.requiredString("id");
        if (!ids_.insert(id).second) {
            fault_.raise(reader.place(), "the id \"" + id + "\" is used twice");
        }
        return id;
    }

    Fault fault_;
    std::set<std::string> ids_;
    std::set<std::string> viewIds_; // of the controller being read
};

} // namespace

const InterfaceFile::ViewController* InterfaceFile::viewController(std::string_view id) const {
    for (const auto& controller : viewControllers) {
        if (controller.id == id) {
            return &controller;
        }
    }
    return nullptr;
}

InterfaceFile InterfaceFile::parse(std::string_view text, const std::string& fileName) {
    struct TooDeep {};
    json document;
    try {
        document = json::parse(text, [](int depth, json::parse_event_t, json&) {
            if (depth > 3 * maximumDepth) {
                throw TooDeep{};
            }
            return true;
        });
    } catch (const json::exception& error) {
        Fault(fileName).raise("", std::string("not valid JSON: ") + error.what());
    } catch (const TooDeep&) {
        Fault(fileName).raise("", "nested more than " + std::to_string(3 * maximumDepth) + " deep");
    }
    return Parser(fileName).parse(document);
}

} // namespace platform::uikit
