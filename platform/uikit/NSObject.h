#pragma once

#include "platform/observation/Observable.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::uikit {

// The root of every object that an interface file can create or connect. Outlets and actions are
// reachable by name, so that a file can name them; a class declares them in its constructor.
class NSObject : public std::enable_shared_from_this<NSObject> {
public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject() = default;

    // Connects the outlet `key` to `value`. Throws ObjCException "NSUnknownKeyException" for a key
    // the class does not declare, "NSInvalidArgumentException" for a value of the wrong class.
    void setValueForKey(const std::shared_ptr<NSObject>& value, const std::string& key);

    bool respondsToSelector(std::string_view selector) const;
    // Calls the action `selector` with `sender`. Throws ObjCException
    // "NSInvalidArgumentException" for a selector the class does not declare.
    void performSelector(std::string_view selector, NSObject& sender);

protected:
    // An outlet held weakly, as interface outlets are: the view hierarchy owns the view.
    template <class T>
    void declareOutlet(std::string key, std::weak_ptr<T>& slot) {
        outlets_[std::move(key)] = [&slot](const std::shared_ptr<NSObject>& value) {
            auto typed = std::dynamic_pointer_cast<T>(value);
            if (value && !typed) {
                return false;
            }
            slot = typed;
            return true;
        };
    }

    // An action: a member function that takes the sender, named by its selector ("save:").
    template <class Self>
    void declareAction(std::string selector, void (Self::*method)(NSObject& sender)) {
        auto* self = static_cast<Self*>(this);
        actions_[std::move(selector)] = [self, method](NSObject& sender) {
            (self->*method)(sender);
        };
    }

    template <class T>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::weak_ptr<T> weakSelf() {
        return self<T>();
    }

    // Properties that the UI runtime draws are observable through this registrar.
    observation::Registrar registrar_;

private:
    std::map<std::string, std::function<bool(const std::shared_ptr<NSObject>&)>, std::less<>>
        outlets_;
    std::map<std::string, std::function<void(NSObject&)>, std::less<>> actions_;
};

// The class name the runtime knows an object by (for messages).
std::string classNameOf(const NSObject& object);

} // namespace platform::uikit
