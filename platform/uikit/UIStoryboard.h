#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/uikit/InterfaceFile.h"
#include "platform/uikit/UIViewController.h"

#include <map>
#include <memory>
#include <string>

namespace platform::uikit {

// An interface file of a bundle ("Main" is Main.interface.json), from which view controllers are
// made with their views, outlets and actions. Texts shown in the file's views are localized by
// the table of the same name ("Main.strings"), keyed "<view id>.<property>".
class UIStoryboard : public NSObject {
public:
    static constexpr const char* fileExtension = "interface.json";

    // Throws ObjCException "NSInvalidArgumentException" when the bundle has no such file or the
    // file is faulty.
    static std::shared_ptr<UIStoryboard> storyboardWithName(const std::string& name,
                                                            const foundation::Bundle& bundle);

    const std::string& name() const { return name_; }

    // A new instance of the file's initial view controller. Its view is made and connected when
    // first used; a connection the controller's class cannot take throws ObjCException then.
    std::shared_ptr<UIViewController> instantiateInitialViewController();

private:
    UIStoryboard(std::string name, foundation::Bundle bundle, InterfaceFile file);

    std::shared_ptr<UIViewController> instantiate(const InterfaceFile::ViewController& scene);
    std::shared_ptr<UIView> loadView(const InterfaceFile::ViewController& scene,
                                     UIViewController& owner) const;
    std::shared_ptr<UIView> makeView(const InterfaceFile::View& description,
                                     std::map<std::string, std::shared_ptr<UIView>>& made) const;
    std::string localized(const std::string& viewId, const char* property,
                          const std::string& text) const;
    [[noreturn]] void fail(const std::string& name, const std::string& problem) const;

    std::string name_;
    foundation::Bundle bundle_;
    InterfaceFile file_;
};

} // namespace platform::uikit
