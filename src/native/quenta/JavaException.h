#pragma once

#include "platform/foundation/ObjCException.h"

#include <jni.h>
#include <memory>

namespace quenta {

// A platform exception that carries a Java throwable, raised where native code finds a Java
// exception pending in the middle of its work. The frame raises the throwable itself again.
class JavaException : public platform::ObjCException {
public:
    // Takes the pending throwable of env (there must be one) and clears it.
    static JavaException takePending(JNIEnv* env);

    jthrowable throwable() const { return static_cast<jthrowable>(throwable_.get()); }

private:
    explicit JavaException(std::shared_ptr<_jobject> throwable);

    std::shared_ptr<_jobject> throwable_; // a global reference
};

// Raises JavaException when env has a Java exception pending.
void raiseIfJavaExceptionPending(JNIEnv* env);

} // namespace quenta
