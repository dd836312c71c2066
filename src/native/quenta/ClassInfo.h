#pragma once

#include "src/native/quenta/Export.h"

#include <jni.h>

// What the library needs of each Java class it builds or calls, looked up on first use and kept
// as global references until the library is unloaded.

struct CGPointClassInfo {
    bool cached;
    jclass cls;
    jmethodID constructor;
    jfieldID x;
    jfieldID y;
};

struct CGSizeClassInfo {
    bool cached;
    jclass cls;
    jmethodID constructor;
    jfieldID width;
    jfieldID height;
};

struct CGRectClassInfo {
    bool cached;
    jclass cls;
    jmethodID constructor;
    jfieldID origin;
    jfieldID size;
};

struct CFRangeClassInfo {
    bool cached;
    jclass cls;
    jmethodID constructor;
    jfieldID location;
    jfieldID length;
};

struct URLClassInfo {
    bool cached;
    jclass cls;
    jmethodID constructor;
};

struct NSRunningApplicationClassInfo {
    bool cached;
    jclass cls;
    jmethodID constructor;
};

// The callback target: the VM and the Quenta object that registered first.
struct QuentaClassInfo {
    bool cached;
    jclass cls;
    jmethodID calledAXObserverCallback;
    jmethodID observedNSDistributedNotification;
    JavaVM* vm;
    jobject receiver;
};

QUENTA_EXPORT CGPointClassInfo CGPointCls;
QUENTA_EXPORT CGSizeClassInfo CGSizeCls;
QUENTA_EXPORT CGRectClassInfo CGRectCls;
QUENTA_EXPORT CFRangeClassInfo CFRangeCls;
QUENTA_EXPORT URLClassInfo URLCls;
QUENTA_EXPORT NSRunningApplicationClassInfo NSRunningApplicationCls;
QUENTA_EXPORT QuentaClassInfo QuentaCls;

// Each returns true once its record is filled. On failure the VM's lookup error is pending and
// the record stays empty, so the next call tries again.
QUENTA_EXPORT bool cacheCGPointClassInfo(JNIEnv* env);
QUENTA_EXPORT bool cacheCGSizeClassInfo(JNIEnv* env);
QUENTA_EXPORT bool cacheCGRectClassInfo(JNIEnv* env);
QUENTA_EXPORT bool cacheCFRangeClassInfo(JNIEnv* env);
QUENTA_EXPORT bool cacheURLClassInfo(JNIEnv* env);
QUENTA_EXPORT bool cacheNSRunningApplicationClassInfo(JNIEnv* env);
// The first successful call makes `receiver` the target of every callback; later calls keep it.
QUENTA_EXPORT bool cacheQuentaClassInfo(JNIEnv* env, jobject receiver);

QUENTA_EXPORT void uncacheCGPointClassInfo(JNIEnv* env);
QUENTA_EXPORT void uncacheCGSizeClassInfo(JNIEnv* env);
QUENTA_EXPORT void uncacheCGRectClassInfo(JNIEnv* env);
QUENTA_EXPORT void uncacheCFRangeClassInfo(JNIEnv* env);
QUENTA_EXPORT void uncacheURLClassInfo(JNIEnv* env);
QUENTA_EXPORT void uncacheNSRunningApplicationClassInfo(JNIEnv* env);
QUENTA_EXPORT void uncacheQuentaClassInfo(JNIEnv* env);

namespace quenta {

// What a callback needs of its target, read under the lock that an unload on another thread takes
// to clear the record; the receiver is a new local reference of the callback's environment.
struct CallbackTarget {
    jobject receiver;
    jmethodID calledAXObserverCallback;
    jmethodID observedNSDistributedNotification;
};

// The VM of the callback target, or null when no target is registered.
JavaVM* callbackVM();
// The callback target, or an empty receiver when there is none (any more).
CallbackTarget callbackTarget(JNIEnv* env);

} // namespace quenta

// Whether a record is filled, with the ordering that makes its other members safe to read.
template <typename Record>
bool isCached(const Record& record) {
    return __atomic_load_n(&record.cached, __ATOMIC_ACQUIRE);
}
