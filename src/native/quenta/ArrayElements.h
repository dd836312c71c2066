#pragma once

#include <jni.h>

namespace quenta {

template <typename Element>
struct PrimitiveArray;

template <>
struct PrimitiveArray<jlong> {
    using Array = jlongArray;
    static constexpr auto get = &JNIEnv::GetLongArrayElements;
    static constexpr auto release = &JNIEnv::ReleaseLongArrayElements;
};

template <>
struct PrimitiveArray<jint> {
    using Array = jintArray;
    static constexpr auto get = &JNIEnv::GetIntArrayElements;
    static constexpr auto release = &JNIEnv::ReleaseIntArrayElements;
};

template <>
struct PrimitiveArray<jboolean> {
    using Array = jbooleanArray;
    static constexpr auto get = &JNIEnv::GetBooleanArrayElements;
    static constexpr auto release = &JNIEnv::ReleaseBooleanArrayElements;
};

// In-arrays are only read; out-arrays receive what the platform writes into element 0.
enum class ArrayUse { In, Out };

// The elements of a Java primitive array for the length of a scope. At the end they go back to
// the VM: written results are copied back when the VM handed out a copy (mode 0); otherwise, and
// for arrays that were only read, they are released without copying (JNI_ABORT).
template <typename Element>
class ArrayElements {
public:
    using Array = typename PrimitiveArray<Element>::Array;

    // A null array gives no elements; so does a VM that cannot hand them out (its error pending).
    ArrayElements(JNIEnv* env, Array array, ArrayUse use) : env_(env), array_(array), use_(use) {
        if (array_) {
            size_ = env_->GetArrayLength(array_);
            elements_ = (env_->*PrimitiveArray<Element>::get)(array_, &isCopy_);
        }
    }
    ~ArrayElements() {
        if (elements_) {
            const bool copyBack = use_ == ArrayUse::Out && isCopy_;
            (env_->*PrimitiveArray<Element>::release)(array_, elements_, copyBack ? 0 : JNI_ABORT);
        }
    }
    ArrayElements(const ArrayElements&) = delete;
    ArrayElements& operator=(const ArrayElements&) = delete;

    Element* data() const { return elements_; }
    jsize size() const { return elements_ ? size_ : 0; }
    // Element 0 when there is one, else null, so a platform function never writes past the end.
    Element* firstOrNull() const { return size() > 0 ? elements_ : nullptr; }

private:
    JNIEnv* env_;
    Array array_;
    ArrayUse use_;
    Element* elements_ = nullptr;
    jsize size_ = 0;
    jboolean isCopy_ = JNI_FALSE;
};

} // namespace quenta
