#include "platform/cf/AutoreleasePool.h"

#include "platform/foundation/ObjCException.h"

namespace platform::cf {
namespace {

thread_local AutoreleasePool* innermostPool = nullptr;

} // namespace

AutoreleasePool::AutoreleasePool() : outer_(innermostPool) {
    innermostPool = this;
}

AutoreleasePool::~AutoreleasePool() {
    // Releasing may free objects whose destructors autorelease again; those land here too.
    while (!objects_.empty()) {
        Object* object = objects_.back();
        objects_.pop_back();
        object->release();
    }
    innermostPool = outer_;
}

Object* autorelease(Object* object) {
    if (!object) {
        return nullptr;
    }
    if (!innermostPool) {
        throw ObjCException("NSInternalInconsistencyException",
                            "autorelease with no pool in place: open an AutoreleasePool first");
    }
    innermostPool->objects_.push_back(object);
    return object;
}

} // namespace platform::cf
