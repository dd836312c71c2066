/*
 * Turns the JSON text of an interface file into plain structs and checks every connection on the
 * way, so that a caller gets either a consistent description or an exception. Parsing descends
 * from the root through each controller into its view tree, and two sets of ids travel along as
 * parser state. One spans the whole file and catches repeats; the other covers the current
 * controller and is what outlets and actions are checked against. That makes the order of steps
 * matter: a controller's views are read before its connections.
 */
#include "platform/uikit/InterfaceFile.h"

#include "platform/foundation/JSONDecoder.h"
#include "platform/foundation/ObjCException.h"

#include <functional>
#include <set>

namespace platform::uikit {

namespace {

using foundation::Decoder;
using foundation::DecodingError;
using foundation::KeyedDecodingContainer;

// An id, a class or a connection end that is present but empty names nothing.
std::string requiredString(const KeyedDecodingContainer& record, std::string_view key) {
    auto value = record.decode<std::string>(key);
    if (value.empty()) {
        record.decoder(key).fail("expected a non-empty string");
    }
    return value;
}

// Calls `each` for the elements of the list at `key`, in document order. An absent key counts as
// an empty list, which makes view controllers, subviews, outlets and actions optional in the file.
void forEach(const KeyedDecodingContainer& record, std::string_view key,
             const std::function<void(const Decoder&)>& each) {
    if (!record.contains(key)) {
        return;
    }
    const auto list = record.decoder(key).unkeyedContainer();
    for (std::size_t index = 0; index < list.count(); ++index) {
        each(list.decoder(index));
    }
}

// Holds the id sets for one document, so each parse needs a new Parser; a reused one would report
// the ids of the earlier document as repeats.
class Parser {
public:
    InterfaceFile parse(const Decoder& document) {
        const auto root = document.container("InterfaceFile");
        root.rejectUnknownKeys({"initialViewController", "viewControllers"});
        InterfaceFile file;
        forEach(root, "viewControllers", [&](const Decoder& value) {
            file.viewControllers.push_back(viewController(value.container("ViewController")));
        });
        // Checked after the list is read, because the id can only be looked up once all
        // controllers are known. A file with no controllers therefore fails here as well.
        file.initialViewController = requiredString(root, "initialViewController");
        if (file.viewController(file.initialViewController) == nullptr) {
            root.decoder("initialViewController")
                .fail("no view controller has the id \"" + file.initialViewController + "\"");
        }
        return file;
    }

private:
    // Reads one controller. Its id goes into the same file-wide set as the view ids, so a
    // controller and a view cannot share one.
    InterfaceFile::ViewController viewController(const KeyedDecodingContainer& record) {
        record.rejectUnknownKeys({"id", "customClass", "view", "outlets", "actions"});
        InterfaceFile::ViewController controller;
        controller.id = uniqueId(record);
        controller.customClass =
            record.decodeIfPresent<std::string>("customClass").value_or("UIViewController");
        // Connections may only reach views of their own controller. With controllers A (view
        // "field") and B (view "list"), an outlet of B to "field" fails, although that id exists
        // in the file.
        viewIds_.clear();
        if (record.contains("view")) {
            controller.view = view(record.decoder("view").container("View"));
        }
        forEach(record, "outlets", [&](const Decoder& value) {
            const auto outlet = value.container("Outlet");
            outlet.rejectUnknownKeys({"property", "destination"});
            InterfaceFile::Outlet connection{requiredString(outlet, "property"),
                                             requiredString(outlet, "destination")};
            // The view tree has been read completely by now, so the set holds the root view and
            // all nested subviews. A controller without a view has an empty set, and any outlet it
            // lists fails.
            if (!viewIds_.contains(connection.destination)) {
                outlet.fail("no view of this controller has the id \"" + connection.destination +
                            "\"");
            }
            controller.outlets.push_back(std::move(connection));
        });
        forEach(record, "actions", [&](const Decoder& value) {
            controller.actions.push_back(action(value.container("Action")));
        });
        return controller;
    }

    // Recursive: the document's depth limit bounds it.
    InterfaceFile::View view(const KeyedDecodingContainer& record) {
        // An unknown key is an error rather than ignored, so a misspelt "placeholdr" is reported
        // instead of silently losing the text. A new view property must be added to this list and
        // read below.
        record.rejectUnknownKeys({"id", "class", "accessibilityIdentifier", "layoutMargins",
                                  "placeholder", "text", "title", "subviews"});
        InterfaceFile::View view;
        view.id = uniqueId(record);
        view.className = requiredString(record, "class");
        view.accessibilityIdentifier =
            record.decodeIfPresent<std::string>("accessibilityIdentifier");
        view.layoutMargins = record.decodeIfPresent<double>("layoutMargins");
        view.placeholder = record.decodeIfPresent<std::string>("placeholder");
        view.text = record.decodeIfPresent<std::string>("text");
        view.title = record.decodeIfPresent<std::string>("title");
        // Recorded for every level of the tree, since the recursion below comes through here too;
        // a deeply nested view can be connected just like the root.
        viewIds_.insert(view.id);
        forEach(record, "subviews", [&](const Decoder& value) {
            view.subviews.push_back(this->view(value.container("View")));
        });
        return view;
    }

    // Must run after the controller's views are read, as it looks the source up among their ids.
    // It checks only that the id exists, not that the view's class is a control.
    InterfaceFile::Action action(const KeyedDecodingContainer& record) const {
        record.rejectUnknownKeys({"selector", "source", "event"});
        InterfaceFile::Action connection;
        connection.selector = requiredString(record, "selector");
        connection.source = requiredString(record, "source");
        auto eventName = requiredString(record, "event");
        auto event = UIControl::eventNamed(eventName);
        if (!event) {
            record.fail("unknown event \"" + eventName +
                        "\" (use touchUpInside or editingChanged)");
        }
        connection.event = *event;
        if (!viewIds_.contains(connection.source)) {
            record.fail("no view of this controller has the id \"" + connection.source + "\"");
        }
        return connection;
    }

    // Reads the id and claims it for the rest of the document; insert reports false in `second`
    // when the id is already there.
    std::string uniqueId(const KeyedDecodingContainer& record) {
        auto id = requiredString(record, "id");
        if (!ids_.insert(id).second) {
            record.fail("the id \"" + id + "\" is used twice");
        }
        return id;
    }

    std::set<std::string> ids_;
    std::set<std::string> viewIds_; // of the controller being read
};

} // namespace

// The result points into `viewControllers`, so it is valid only while this InterfaceFile lives and
// the vector is not changed. Null means that no controller has the id.
const InterfaceFile::ViewController* InterfaceFile::viewController(std::string_view id) const {
    for (const auto& controller : viewControllers) {
        if (controller.id == id) {
            return &controller;
        }
    }
    return nullptr;
}

InterfaceFile InterfaceFile::parse(std::string_view text, const std::string& fileName) {
    // The decoder's errors know the place in the document but not the file, so the file name is
    // put in front here. Exceptions of other types pass through unchanged.
    try {
        const auto document = foundation::JSONDecoder::parse(text);
        return Parser().parse(Decoder(document));
    } catch (const DecodingError& error) {
        throw ObjCException("NSInvalidArgumentException",
                            fileName + ": " + error.context().description());
    }
}

} // namespace platform::uikit
