/*
 * Copies geometry and range values between Java objects and platform structures. Each Java class
 * has a shared record of its class reference and member ids, and each function has that record
 * filled by the matching cache call before it reads anything from it. Towards Java, a failed cache
 * call ends in null; from Java, it ends in an empty structure, as a null or foreign object does.
 * Rectangles are read by way of the point and size conversions.
 */
#include "src/native/quenta/ValueConversions.h"

#include "src/native/quenta/ClassInfo.h"

namespace {

// Large or finely graded values lose precision here: 16777217.0 becomes 16777216, and 0.1 reads
// back from Java as about 0.1000000015.
jfloat toFloat(double value) {
    return static_cast<jfloat>(value);
}

// A non-null object of the record's class, its record filled.
template <typename Record>
bool holdsInstance(JNIEnv* env, jobject object, bool (*cache)(JNIEnv*), const Record& record) {
    // The order matters. Null is refused first because IsInstanceOf accepts it and a field read on
    // it would be invalid. The record comes by reference, so its class is read only after cache
    // has filled it.
    return object && cache(env) && env->IsInstanceOf(object, record.cls);
}

} // namespace

jobject javaCGPointFromCGPoint(JNIEnv* env, double x, double y) {
    if (!cacheCGPointClassInfo(env)) {
        return nullptr;
    }
    return env->NewObject(CGPointCls.cls, CGPointCls.constructor, toFloat(x), toFloat(y));
}

jobject javaCGSizeFromCGSize(JNIEnv* env, double width, double height) {
    if (!cacheCGSizeClassInfo(env)) {
        return nullptr;
    }
    return env->NewObject(CGSizeCls.cls, CGSizeCls.constructor, toFloat(width), toFloat(height));
}

jobject javaCGRectFromCGRect(JNIEnv* env, double x, double y, double width, double height) {
    if (!cacheCGRectClassInfo(env)) {
        return nullptr;
    }
    // The constructor is given the four numbers directly, so no Java point or size is made here.
    return env->NewObject(CGRectCls.cls, CGRectCls.constructor, toFloat(x), toFloat(y),
                          toFloat(width), toFloat(height));
}

jobject javaCFRangeFromCFRange(JNIEnv* env, jlong location, jlong length) {
    if (!cacheCFRangeClassInfo(env)) {
        return nullptr;
    }
    // Both values stay 64-bit integers, so unlike the geometry they cross without rounding.
    return env->NewObject(CFRangeCls.cls, CFRangeCls.constructor, location, length);
}

bool isCGPoint(JNIEnv* env, jobject object) {
    // True for null once the class is usable, so a caller that goes on to read fields needs its
    // own null test.
    return cacheCGPointClassInfo(env) && env->IsInstanceOf(object, CGPointCls.cls);
}

bool isCGSize(JNIEnv* env, jobject object) {
    return cacheCGSizeClassInfo(env) && env->IsInstanceOf(object, CGSizeCls.cls);
}

bool isCGRect(JNIEnv* env, jobject object) {
    return cacheCGRectClassInfo(env) && env->IsInstanceOf(object, CGRectCls.cls);
}

bool isCFRange(JNIEnv* env, jobject object) {
    return cacheCFRangeClassInfo(env) && env->IsInstanceOf(object, CFRangeCls.cls);
}

platform::cf::CGPoint CGPointFromJavaCGPoint(JNIEnv* env, jobject object) {
    if (!holdsInstance(env, object, cacheCGPointClassInfo, CGPointCls)) {
        return {};
    }
    return {env->GetFloatField(object, CGPointCls.x), env->GetFloatField(object, CGPointCls.y)};
}

platform::cf::CGSize CGSizeFromJavaCGSize(JNIEnv* env, jobject object) {
    if (!holdsInstance(env, object, cacheCGSizeClassInfo, CGSizeCls)) {
        return {};
    }
    return {env->GetFloatField(object, CGSizeCls.width),
            env->GetFloatField(object, CGSizeCls.height)};
}

platform::cf::CGRect CGRectFromJavaCGRect(JNIEnv* env, jobject object) {
    if (!holdsInstance(env, object, cacheCGRectClassInfo, CGRectCls)) {
        return {};
    }
    // A part whose Java field is null keeps the value it has here.
    platform::cf::CGRect rect;
    if (jobject origin = env->GetObjectField(object, CGRectCls.origin)) {
        // The nested conversion checks the class of the origin again and fills the point record,
        // which the rectangle's own check does not cover.
        rect.origin = CGPointFromJavaCGPoint(env, origin);
        // Local references otherwise last until the native method returns, so a caller converting
        // many rectangles would pile them up.
        env->DeleteLocalRef(origin);
    }
    if (jobject size = env->GetObjectField(object, CGRectCls.size)) {
        rect.size = CGSizeFromJavaCGSize(env, size);
        env->DeleteLocalRef(size);
    }
    return rect;
}

platform::cf::CFRange CFRangeFromJavaCFRange(JNIEnv* env, jobject object) {
    if (!holdsInstance(env, object, cacheCFRangeClassInfo, CFRangeCls)) {
        return {};
    }
    // Read as 64-bit fields, with no float in between.
    return {env->GetLongField(object, CFRangeCls.location),
            env->GetLongField(object, CFRangeCls.length)};
}
