// Accessibility values: points, sizes, rectangles and ranges wrapped for the accessibility API.
#include "platform/cf/AXValue.h"
#include "platform/cf/Cast.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/Handles.h"
#include "src/native/quenta/ThrowFunctions.h"
#include "src/native/quenta/ValueConversions.h"

#include <optional>
#include <quenta_Quenta.h>

using platform::cf::AXValue;
using quenta::fromHandle;
using quenta::toHandle;
using quenta::withFrame;

namespace {

// The content of a Java value object; nothing when it is of no value class. A class that cannot
// be used counts as one the object is not an instance of.
std::optional<AXValue::Content> axValueContent(JNIEnv* env, jobject value) {
    // The exception is cleared after each test because JNI allows few calls while one is pending,
    // and the next test would otherwise start in that state. Only the tests are covered: an
    // exception raised by one of the conversions below is left as it is.
    auto is = [env, value](bool (*test)(JNIEnv*, jobject)) {
        const bool instance = test(env, value);
        env->ExceptionClear();
        return instance;
    };
    if (is(isCGPoint)) {
        return CGPointFromJavaCGPoint(env, value);
    }
    if (is(isCGSize)) {
        return CGSizeFromJavaCGSize(env, value);
    }
    if (is(isCGRect)) {
        return CGRectFromJavaCGRect(env, value);
    }
    if (is(isCFRange)) {
        return CFRangeFromJavaCFRange(env, value);
    }
    return std::nullopt;
}

AXValue& axValue(jlong handle, const char* function) {
    return platform::cf::cast<AXValue>(fromHandle(handle), function);
}

} // namespace

JNIEXPORT jlong JNICALL Java_quenta_Quenta_AXValueGetTypeID(JNIEnv*, jobject) {
    return static_cast<jlong>(AXValue::getTypeID());
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_AXValueCreate(JNIEnv* env, jobject, jobject value) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        // JNI's own instance check answers true for a null object, so null is refused here and not
        // left to the class tests.
        if (!value) {
            throwIllegalArgumentException(env, "value must not be null");
            return 0;
        }
        const std::optional<AXValue::Content> content = axValueContent(env, value);
        // Empty content means that all four tests said no. A failed class lookup ends here as
        // well, since its own error was cleared, and Java then sees this exception instead.
        if (!content) {
            throwIllegalArgumentException(env, "value must be an instance of AXValue");
            return 0;
        }
        return toHandle(AXValue::create(*content));
    });
}

JNIEXPORT jint JNICALL Java_quenta_Quenta_AXValueGetType(JNIEnv* env, jobject, jlong value) {
    return withFrame(env, jint{0},
                     [&] { return static_cast<jint>(axValue(value, "AXValueGetType").type()); });
}

JNIEXPORT jobject JNICALL Java_quenta_Quenta_AXValueGetValue(JNIEnv* env, jobject, jlong value) {
    return withFrame(env, jobject{nullptr}, [&]() -> jobject {
        const AXValue& content = axValue(value, "AXValueGetValue");
        // The first kind that the value holds decides which Java class is built. A rectangle with
        // origin (1, 2) and size (30, 40) fails the point and size checks and is passed on as 1,
        // 2, 30, 40.
        if (auto point = content.get<platform::cf::CGPoint>()) {
            return javaCGPointFromCGPoint(env, point->x, point->y);
        }
        if (auto size = content.get<platform::cf::CGSize>()) {
            return javaCGSizeFromCGSize(env, size->width, size->height);
        }
        if (auto rect = content.get<platform::cf::CGRect>()) {
            return javaCGRectFromCGRect(env, rect->origin.x, rect->origin.y, rect->size.width,
                                        rect->size.height);
        }
        if (auto range = content.get<platform::cf::CFRange>()) {
            return javaCFRangeFromCFRange(env, range->location, range->length);
        }
        // Reached when the content is none of the four kinds; Java then gets null, and no
        // exception is raised here.
        return nullptr;
    });
}
