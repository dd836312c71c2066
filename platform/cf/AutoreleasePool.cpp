/*
 * Objects handed to autorelease() queue up in the innermost pool of the calling thread, and
 * drain() releases them, last in first out, when that pool closes.
 */
#include "platform/cf/AutoreleasePool.h"

#include "platform/foundation/ObjCException.h"

namespace platform::cf {

constinit thread_local AutoreleasePool* AutoreleasePool::innermost_ = nullptr;

void AutoreleasePool::drain() {
    // Releasing may free objects whose destructors autorelease again; those land here too.
    while (!objects_.empty()) {
        // The entry leaves the vector before the release, because a destructor may push to the
        // same vector and move its storage.
        Object* object = objects_.back();
        objects_.pop_back();
        object->release();
    }
}

Object* autorelease(Object* object) {
    if (!object) {
        return nullptr;
    }
    AutoreleasePool* innermost = AutoreleasePool::innermost_;
    if (!innermost) {
        throw ObjCException("NSInternalInconsistencyException",
                            "autorelease with no pool in place: open an AutoreleasePool first");
    }
    innermost->objects_.push_back(object);
    return object;
}

} // namespace platform::cf
