#pragma once

#include "platform/cf/Object.h"

#include <vector>

namespace platform::cf {

// A scope for objects that are needed only until the scope ends. Pools nest per thread; an
// object given to autorelease() is released once when the innermost pool of its thread ends.
//
// Every bridge call opens one, mostly for nothing, so opening and closing an empty pool is
// inline: a thread-local pointer swapped in place (initial-exec, no lookup call), no allocation.
class AutoreleasePool {
public:
    AutoreleasePool() noexcept : outer_(innermost_) { innermost_ = this; }
    ~AutoreleasePool() {
        if (!objects_.empty()) {
            drain();
        }
        innermost_ = outer_;
    }
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

private:
    friend Object* autorelease(Object* object);

    void drain();

    [[gnu::tls_model("initial-exec")]] static constinit thread_local AutoreleasePool* innermost_;

    AutoreleasePool* outer_;
    std::vector<Object*> objects_;
};

// Hands the caller's reference to the innermost pool of this thread and returns the object.
// Raises "NSInternalInconsistencyException" when the thread has no pool, since the object would
// leak.
Object* autorelease(Object* object);

template <typename T>
T* autoreleased(T* object) {
    autorelease(object);
    return object;
}

} // namespace platform::cf
