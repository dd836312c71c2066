#pragma once

#include "platform/cf/AutoreleasePool.h"
#include "platform/foundation/ObjCException.h"
#include "src/native/quenta/JavaBridge.h"

#include <jni.h>

namespace quenta {

// The frame around the body of every native method: a scope that frees the objects the body
// made only for the call, and the translation of a platform exception into a pending Java
// exception, after which the method returns `failure`. The scope closes on every path.
//
// Any other C++ exception would unwind into the VM and end the process; it also becomes a
// pending Java exception (an InternalError), once the scope has closed.
template <typename Result, typename Body>
Result withFrame(JNIEnv* env, Result failure, Body&& body) {
    try {
        platform::cf::AutoreleasePool scope;
        try {
            return body();
        } catch (const platform::ObjCException& exception) {
            raiseInJava(env, exception);
            return failure;
        }
    } catch (...) {
        raiseUnexpectedInJava(env);
        return failure;
    }
}

template <typename Body>
void withFrame(JNIEnv* env, Body&& body) {
    withFrame(env, 0, [&] {
        body();
        return 0;
    });
}

} // namespace quenta
