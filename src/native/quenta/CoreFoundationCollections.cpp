// CoreFoundation arrays and dictionaries, built from and copied out to Java arrays of handles.
#include "platform/cf/Array.h"
#include "platform/cf/Cast.h"
#include "platform/cf/Dictionary.h"
#include "src/native/quenta/ArrayElements.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/Handles.h"
#include "src/native/quenta/JavaException.h"
#include "src/native/quenta/ThrowFunctions.h"

#include <quenta_Quenta.h>
#include <span>
#include <vector>

using platform::cf::cast;
using quenta::ArrayElements;
using quenta::ArrayUse;
using quenta::fromHandle;
using quenta::toHandle;
using quenta::withFrame;
namespace cf = platform::cf;

namespace {

// Views the Java longs as object pointers without copying them, so the span is valid only as long
// as the elements behind it. The assertion stops the build where pointers are not as wide as a
// jlong.
std::span<cf::Object* const> asObjects(const jlong* handles, jsize count) {
    static_assert(sizeof(jlong) == sizeof(cf::Object*));
    return {reinterpret_cast<cf::Object* const*>(handles), static_cast<std::size_t>(count)};
}

// The handles, each with one more reference for Java.
std::vector<jlong> retainedHandles(std::span<cf::Object* const> objects) {
    // The vector starts out zeroed, so a null object stays handle 0 and is not retained.
    std::vector<jlong> handles(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]) {
            handles[i] = toHandle(cf::retain(objects[i]));
        }
    }
    return handles;
}

jlongArray newLongArray(JNIEnv* env, jsize length) {
    jlongArray array = env->NewLongArray(length);
    // Callers use the array without a null check; they rely on this call to leave the function
    // when the Java heap is full.
    quenta::raiseIfJavaExceptionPending(env);
    return array;
}

// JNI's GetArrayLength needs a real array, so null is caught here and counts as empty.
jsize lengthOf(JNIEnv* env, jarray array) {
    return array ? env->GetArrayLength(array) : 0;
}

} // namespace

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFArrayCreate(JNIEnv* env, jobject, jlongArray values) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        ArrayElements<jlong> elements(env, values, ArrayUse::In);
        // The size is 0 for a null array, for an empty one, and when the VM could not hand out the
        // elements. No array is created in these cases and Java gets handle 0.
        if (elements.size() == 0) {
            return 0;
        }
        return toHandle(
            cf::Array::create(asObjects(elements.data(), elements.size()), cf::typeCallBacks));
    });
}

JNIEXPORT jlongArray JNICALL Java_quenta_Quenta_ArrayCopyFromCFArrayRef(JNIEnv* env, jobject,
                                                                        jlong array) {
    return withFrame(env, jlongArray{nullptr}, [&]() -> jlongArray {
        const cf::Array* source =
            array == 0 ? nullptr : &cast<cf::Array>(fromHandle(array), "CFArrayGetValues");
        const jsize count = source ? static_cast<jsize>(source->count()) : 0;
        // Allocated before retainedHandles adds references, which nobody would release if the
        // allocation failed afterwards. Handle 0 has a count of 0 and gives an empty Java array,
        // not null.
        jlongArray result = newLongArray(env, count);
        // A positive count also proves that `source` is not null, so it can be dereferenced here.
        if (count > 0) {
            const std::vector<jlong> handles = retainedHandles(source->values());
            env->SetLongArrayRegion(result, 0, count, handles.data());
        }
        return result;
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFDictionaryCreate(JNIEnv* env, jobject, jlongArray keys,
                                                              jlongArray values) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        const jsize keyCount = lengthOf(env, keys);
        const jsize valueCount = lengthOf(env, values);
        // Only a surplus of values is refused: 2 keys with 3 values raise the exception. With 3
        // keys and 2 values the call goes on, and the dictionary is built from the first 2 pairs.
        if (valueCount > keyCount) {
            throwIllegalArgumentException(env, "Size of keys (%d) and values (%d) differ.",
                                          keyCount, valueCount);
            return 0;
        }
        // Null or empty `values` end here with handle 0, whatever the number of keys.
        if (valueCount == 0) {
            return 0;
        }
        ArrayElements<jlong> keyElements(env, keys, ArrayUse::In);
        ArrayElements<jlong> valueElements(env, values, ArrayUse::In);
        // If the VM could not hand out one of the arrays, its data() is null although valueCount
        // is positive. This has to be raised before spans are built over it.
        quenta::raiseIfJavaExceptionPending(env);
        return toHandle(cf::Dictionary::create(asObjects(keyElements.data(), valueCount),
                                               asObjects(valueElements.data(), valueCount),
                                               cf::copyStringKeyCallBacks, cf::typeCallBacks));
    });
}

JNIEXPORT jobjectArray JNICALL Java_quenta_Quenta_ArraysCopyFromCFDictionaryRef(JNIEnv* env,
                                                                                jobject,
                                                                                jlong dictionary) {
    return withFrame(env, jobjectArray{nullptr}, [&]() -> jobjectArray {
        const cf::Dictionary* source =
            dictionary == 0
                ? nullptr
                : &cast<cf::Dictionary>(fromHandle(dictionary), "CFDictionaryGetKeysAndValues");
        const jsize count = source ? static_cast<jsize>(source->count()) : 0;
        // Everything Java needs is allocated before anything is retained, so a failure leaks
        // nothing.
        jlongArray keys = newLongArray(env, count);
        jlongArray values = newLongArray(env, count);
        // Takes the class of long[] from an array at hand, which works for an empty one too and
        // saves a lookup by name.
        jclass longArrayClass = env->GetObjectClass(keys);
        jobjectArray result = env->NewObjectArray(2, longArrayClass, nullptr);
        env->DeleteLocalRef(longArrayClass);
        quenta::raiseIfJavaExceptionPending(env);
        if (count > 0) {
            // The temporary vector lives until the end of the full statement, so the pointer from
            // data() stays valid while SetLongArrayRegion copies from it.
            env->SetLongArrayRegion(keys, 0, count, retainedHandles(source->keys()).data());
            env->SetLongArrayRegion(values, 0, count, retainedHandles(source->values()).data());
        }
        // Java finds the keys at index 0 and the values at index 1. A dictionary with 2 entries
        // gives two arrays of length 2; handle 0 gives two empty arrays, so neither element is
        // null.
        env->SetObjectArrayElement(result, 0, keys);
        env->SetObjectArrayElement(result, 1, values);
        env->DeleteLocalRef(keys);
        env->DeleteLocalRef(values);
        return result;
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFArrayGetTypeID(JNIEnv*, jobject) {
    return static_cast<jlong>(cf::Array::getTypeID());
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFDictionaryGetTypeID(JNIEnv*, jobject) {
    return static_cast<jlong>(cf::Dictionary::getTypeID());
}
