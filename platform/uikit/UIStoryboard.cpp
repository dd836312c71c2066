/*
 * Builds view controllers and their views from a parsed interface file. storyboardWithName()
 * finds, reads and parses the file; instantiating a controller then only makes the object and
 * stores a loader in it. When that loader runs, loadView() has makeView() build the view tree and
 * afterwards connects outlets and actions by view id. Problems found on the way leave through
 * fail() as an ObjCException naming the file and the element.
 */
#include "platform/uikit/UIStoryboard.h"

#include "platform/foundation/ObjCException.h"
#include "platform/foundation/WholeFile.h"
#include "platform/uikit/ClassRegistry.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITextField.h"

namespace platform::uikit {

namespace {

// Null when the object made is not a T, so callers check the result before using it.
template <class T>
std::shared_ptr<T> instantiateAs(std::string_view className) {
    return std::dynamic_pointer_cast<T>(ClassRegistry::shared().instantiate(className));
}

} // namespace

std::shared_ptr<UIStoryboard> UIStoryboard::storyboardWithName(const std::string& name,
                                                               const foundation::Bundle& bundle) {
    auto path = bundle.url(name, fileExtension);
    if (!path) {
        throw ObjCException("NSInvalidArgumentException",
                            "Could not find an interface file named '" + name + "." +
                                fileExtension + "' in " + bundle.resourcePath().string());
    }
    std::error_code error;
    const auto text = foundation::readWholeFile(*path, error);
    if (!text) {
        throw ObjCException("NSInvalidArgumentException",
                            path->string() + ": cannot be read (" + error.message() + ")");
    }
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<UIStoryboard>(
        new UIStoryboard(name, bundle, InterfaceFile::parse(*text, path->string())));
}

UIStoryboard::UIStoryboard(std::string name, foundation::Bundle bundle, InterfaceFile file)
    : name_(std::move(name)), bundle_(std::move(bundle)), file_(std::move(file)) {}

std::shared_ptr<UIViewController> UIStoryboard::instantiateInitialViewController() {
    return instantiate(*file_.viewController(file_.initialViewController));
}

std::shared_ptr<UIViewController>
UIStoryboard::instantiate(const InterfaceFile::ViewController& scene) {
    auto controller = instantiateAs<UIViewController>(scene.customClass);
    if (!controller) {
        fail(scene.id, "the class " + scene.customClass +
                           " is unknown or not a view controller; register it with "
                           "UIKIT_REGISTER_CLASS");
    }
    controller->storyboard_ = self<UIStoryboard>();
    // The file is kept by the storyboard, which the controller keeps.
    const auto* description = &scene;
    // The controller arrives as `owner` and is not captured: a shared_ptr to it, stored in the
    // controller itself, would keep it alive forever.
    controller->loadFromInterface_ = [description](UIViewController& owner) {
        return owner.storyboard()->loadView(*description, owner);
    };
    return controller;
}

std::shared_ptr<UIView> UIStoryboard::loadView(const InterfaceFile::ViewController& scene,
                                               UIViewController& owner) const {
    // Without a described view the controller gets a plain empty one, and the scene's outlets and
    // actions are not connected.
    if (!scene.view) {
        return std::make_shared<UIView>();
    }
    // Views by id. The whole tree is made before any connection, since outlets and actions may
    // refer to a view at any depth.
    std::map<std::string, std::shared_ptr<UIView>> made;
    auto root = makeView(*scene.view, made);
    for (const auto& outlet : scene.outlets) {
        owner.setValueForKey(made.at(outlet.destination), outlet.property);
    }
    for (const auto& action : scene.actions) {
        auto control = std::dynamic_pointer_cast<UIControl>(made.at(action.source));
        if (!control) {
            fail(action.source, "is not a control, so it sends no actions");
        }
        // Checked while loading, so a misspelt selector is reported here and not at the user's
        // first tap.
        if (!owner.respondsToSelector(action.selector)) {
            fail(action.source, classNameOf(owner) + " has no action " + action.selector);
        }
        // The control holds its target weakly, so this does not make the view keep its controller
        // alive.
        control->addTarget(owner.shared_from_this(), action.selector, action.event);
    }
    return root;
}

// Makes the view and, recursively, its subviews in file order, recording each in `made` under its
// id.
std::shared_ptr<UIView>
UIStoryboard::makeView(const InterfaceFile::View& description,
                       std::map<std::string, std::shared_ptr<UIView>>& made) const {
    auto view = instantiateAs<UIView>(description.className);
    if (!view) {
        fail(description.id, "the class " + description.className + " is unknown or not a view");
    }
    if (description.accessibilityIdentifier) {
        view->setAccessibilityIdentifier(*description.accessibilityIdentifier);
    }
    if (description.layoutMargins) {
        view->setLayoutMargins(*description.layoutMargins);
    }
    // These casts double as type tests: each is null for another class. The two checks below must
    // stay ahead of the setters, which dereference the results.
    auto field = std::dynamic_pointer_cast<UITextField>(view);
    auto button = std::dynamic_pointer_cast<UIButton>(view);
    if ((description.placeholder || description.text) && !field) {
        fail(description.id, "only a text field has a placeholder or text");
    }
    if (description.title && !button) {
        fail(description.id, "only a button has a title");
    }
    if (description.placeholder) {
        field->setPlaceholder(localized(description.id, "placeholder", *description.placeholder));
    }
    if (description.text) {
        // Setting the text here sends no EditingChanged; only an edit by the user does.
        field->setText(localized(description.id, "text", *description.text));
    }
    if (description.title) {
        button->setTitle(localized(description.id, "title", *description.title));
    }
    for (const auto& subview : description.subviews) {
        view->addSubview(makeView(subview, made));
    }
    made[description.id] = view;
    return view;
}

// For view "save" and property "title" in the file "Main", looks up the key "save.title" in the
// table "Main". Empty text is returned without a lookup.
std::string UIStoryboard::localized(const std::string& viewId, const char* property,
                                    const std::string& text) const {
    if (text.empty()) {
        return text;
    }
    return bundle_.localizedString(viewId + "." + property, text, name_);
}

// A title on a label with id "a" in "Main" reads: Main.interface.json: "a": only a button has a
// title.
void UIStoryboard::fail(const std::string& id, const std::string& problem) const {
    throw ObjCException("NSInvalidArgumentException",
                        name_ + "." + fileExtension + ": \"" + id + "\": " + problem);
}

} // namespace platform::uikit
