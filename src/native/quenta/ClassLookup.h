#pragma once

#include "src/native/quenta/ClassInfo.h"

#include <jni.h>
#include <mutex>

namespace quenta {

// Serialises the filling of class records, so that two threads never both make (and one leak)
// the global references of the same record.
std::mutex& classLookupLock();

// The class as a global reference, or null with the VM's error pending.
jclass findGlobalClass(JNIEnv* env, const char* name);

inline bool lookUpMethod(JNIEnv* env, jmethodID& id, jclass cls, const char* name,
                         const char* signature) {
    id = env->GetMethodID(cls, name, signature);
    return id != nullptr;
}

inline bool lookUpField(JNIEnv* env, jfieldID& id, jclass cls, const char* name,
                        const char* signature) {
    id = env->GetFieldID(cls, name, signature);
    return id != nullptr;
}

// Fills `record` once: finds the class, lets lookUpMembers find the rest, and only then marks the
// record cached. On failure the global reference is dropped and the record stays empty.
template <typename Record, typename LookUpMembers>
bool fillClassRecord(JNIEnv* env, Record& record, const char* className,
                     LookUpMembers&& lookUpMembers) {
    if (isCached(record)) {
        return true;
    }
    std::lock_guard guard(classLookupLock());
    if (isCached(record)) {
        return true;
    }
    record.cls = findGlobalClass(env, className);
    if (!record.cls) {
        return false;
    }
    if (!lookUpMembers(record)) {
        env->DeleteGlobalRef(record.cls);
        record.cls = nullptr;
        return false;
    }
    __atomic_store_n(&record.cached, true, __ATOMIC_RELEASE);
    return true;
}

template <typename Record>
void clearClassRecord(JNIEnv* env, Record& record) {
    std::lock_guard guard(classLookupLock());
    if (!isCached(record)) {
        return;
    }
    if (record.cls) {
        env->DeleteGlobalRef(record.cls);
        record.cls = nullptr;
    }
    __atomic_store_n(&record.cached, false, __ATOMIC_RELEASE);
}

} // namespace quenta
