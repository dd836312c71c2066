/*
 * Looks up the Java classes, methods and fields that the bridge uses and keeps them in one global
 * record per class. Each cache function gives fillClassRecord a lambda for the members beyond the
 * class itself, and the record counts as cached only once that lambda succeeds; the uncache
 * functions empty it again. Filling, clearing and the two callback readers share classLookupLock,
 * so a callback cannot pick up the receiver while it is being deleted.
 */
#include "src/native/quenta/ClassInfo.h"

#include "src/native/quenta/ClassLookup.h"

CGPointClassInfo CGPointCls{};
CGSizeClassInfo CGSizeCls{};
CGRectClassInfo CGRectCls{};
CFRangeClassInfo CFRangeCls{};
URLClassInfo URLCls{};
NSRunningApplicationClassInfo NSRunningApplicationCls{};
QuentaClassInfo QuentaCls{};

namespace quenta {

std::mutex& classLookupLock() {
    static auto* lock = new std::mutex; // never destroyed: a VM thread may still use it at exit
    return *lock;
}

jclass findGlobalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
        return nullptr;
    }
    // FindClass returns a local reference, which ends with the current native call, while the
    // records live across calls and threads.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

JavaVM* callbackVM() {
    std::lock_guard guard(classLookupLock());
    // A callback thread may not have an environment yet. It asks for the VM first, obtains a
    // JNIEnv through it, and can then call callbackTarget.
    return isCached(QuentaCls) ? QuentaCls.vm : nullptr;
}

CallbackTarget callbackTarget(JNIEnv* env) {
    std::lock_guard guard(classLookupLock());
    if (!isCached(QuentaCls)) {
        return {};
    }
    // The local reference is made under the lock and keeps the object alive afterwards, even if an
    // unload deletes the global one right after.
    return CallbackTarget{env->NewLocalRef(QuentaCls.receiver), QuentaCls.calledAXObserverCallback,
                          QuentaCls.observedNSDistributedNotification};
}

} // namespace quenta

using quenta::fillClassRecord;
using quenta::lookUpField;
using quenta::lookUpMethod;

bool cacheCGPointClassInfo(JNIEnv* env) {
    return fillClassRecord(env, CGPointCls, "quenta/values/CGPoint", [env](auto& r) {
        // The && chain stops at the first failed lookup, so no further lookup runs while its
        // exception is pending. The other records rely on the same order.
        return lookUpMethod(env, r.constructor, r.cls, "<init>", "(FF)V") &&
               lookUpField(env, r.x, r.cls, "x", "F") && lookUpField(env, r.y, r.cls, "y", "F");
    });
}

bool cacheCGSizeClassInfo(JNIEnv* env) {
    return fillClassRecord(env, CGSizeCls, "quenta/values/CGSize", [env](auto& r) {
        return lookUpMethod(env, r.constructor, r.cls, "<init>", "(FF)V") &&
               lookUpField(env, r.width, r.cls, "width", "F") &&
               lookUpField(env, r.height, r.cls, "height", "F");
    });
}

bool cacheCGRectClassInfo(JNIEnv* env) {
    // The records for the two field types are filled first, and outside the lambda:
    // fillClassRecord holds a non-recursive mutex while the lambda runs, so a nested fill would
    // lock it twice.
    if (!cacheCGPointClassInfo(env) || !cacheCGSizeClassInfo(env)) {
        return false;
    }
    return fillClassRecord(env, CGRectCls, "quenta/values/CGRect", [env](auto& r) {
        return lookUpMethod(env, r.constructor, r.cls, "<init>", "(FFFF)V") &&
               lookUpField(env, r.origin, r.cls, "origin", "Lquenta/values/CGPoint;") &&
               lookUpField(env, r.size, r.cls, "size", "Lquenta/values/CGSize;");
    });
}

bool cacheCFRangeClassInfo(JNIEnv* env) {
    return fillClassRecord(env, CFRangeCls, "quenta/values/CFRange", [env](auto& r) {
        return lookUpMethod(env, r.constructor, r.cls, "<init>", "(JJ)V") &&
               lookUpField(env, r.location, r.cls, "location", "J") &&
               lookUpField(env, r.length, r.cls, "length", "J");
    });
}

bool cacheURLClassInfo(JNIEnv* env) {
    return fillClassRecord(env, URLCls, "java/net/URL", [env](auto& r) {
        return lookUpMethod(env, r.constructor, r.cls, "<init>", "(Ljava/lang/String;)V");
    });
}

bool cacheNSRunningApplicationClassInfo(JNIEnv* env) {
    return fillClassRecord(
        env, NSRunningApplicationCls, "quenta/appkit/NSRunningApplication", [env](auto& r) {
            return lookUpMethod(env, r.constructor, r.cls, "<init>",
                                "(ZZLjava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                "ILjava/lang/String;JZIZZ)V");
        });
}

bool cacheQuentaClassInfo(JNIEnv* env, jobject receiver) {
    return fillClassRecord(env, QuentaCls, "quenta/Quenta", [env, receiver](auto& r) {
        if (!lookUpMethod(env, r.calledAXObserverCallback, r.cls, "_calledAXObserverCallback",
                          "(JJJJ)V") ||
            !lookUpMethod(env, r.observedNSDistributedNotification, r.cls,
                          "_observedNSDistributedNotification", "(Ljava/lang/String;)V") ||
            env->GetJavaVM(&r.vm) != JNI_OK) {
            return false;
        }
        // Made last, so that a failure above leaves only the class reference to drop, which
        // fillClassRecord does itself.
        r.receiver = env->NewGlobalRef(receiver);
        return r.receiver != nullptr;
    });
}

void uncacheCGPointClassInfo(JNIEnv* env) {
    quenta::clearClassRecord(env, CGPointCls);
}
void uncacheCGSizeClassInfo(JNIEnv* env) {
    quenta::clearClassRecord(env, CGSizeCls);
}
void uncacheCGRectClassInfo(JNIEnv* env) {
    quenta::clearClassRecord(env, CGRectCls);
}
void uncacheCFRangeClassInfo(JNIEnv* env) {
    quenta::clearClassRecord(env, CFRangeCls);
}
void uncacheURLClassInfo(JNIEnv* env) {
    quenta::clearClassRecord(env, URLCls);
}
void uncacheNSRunningApplicationClassInfo(JNIEnv* env) {
    quenta::clearClassRecord(env, NSRunningApplicationCls);
}

void uncacheQuentaClassInfo(JNIEnv* env) {
    {
        // clearClassRecord knows only the class reference, so the receiver has to be deleted here
        // first. The inner block ends the lock before that call, which takes the same
        // non-recursive mutex. In between, the record still counts as cached but its receiver is
        // null, and callbackTarget then returns an empty receiver.
        std::lock_guard guard(quenta::classLookupLock());
        if (isCached(QuentaCls) && QuentaCls.receiver) {
            env->DeleteGlobalRef(QuentaCls.receiver);
            QuentaCls.receiver = nullptr;
        }
    }
    quenta::clearClassRecord(env, QuentaCls);
}
