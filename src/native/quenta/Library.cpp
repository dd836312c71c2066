// The library's unload hook: everything cached for Java goes back to the VM.
#include "src/native/quenta/ClassInfo.h"
#include "src/native/quenta/JavaBridge.h"

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return;
    }
    uncacheQuentaClassInfo(env);
    uncacheNSRunningApplicationClassInfo(env);
    uncacheURLClassInfo(env);
    uncacheCFRangeClassInfo(env);
    uncacheCGRectClassInfo(env);
    uncacheCGSizeClassInfo(env);
    uncacheCGPointClassInfo(env);
    quenta::releaseJavaBridgeClasses(env);
}
