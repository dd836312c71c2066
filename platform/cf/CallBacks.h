#pragma once

#include "platform/cf/Object.h"

namespace platform::cf {

// What a collection does to an element when it takes it in and when it lets it go. Null members
// mean "nothing": such a collection only borrows its elements.
struct CallBacks {
    Object* (*retain)(Object*) = nullptr;
    void (*release)(Object*) = nullptr;

    Object* take(Object* object) const { return retain && object ? retain(object) : object; }
    void drop(Object* object) const {
        if (release && object) {
            release(object);
        }
    }
};

// Retains on the way in, releases on the way out.
extern const CallBacks typeCallBacks;
// For dictionary keys: strings are copied so that a key cannot change under the dictionary; other
// keys are retained.
extern const CallBacks copyStringKeyCallBacks;

} // namespace platform::cf
