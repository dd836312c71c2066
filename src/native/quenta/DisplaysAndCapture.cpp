// Displays and capture: display geometry, display lists, captured images and their pixels as
// Java arrays, display streams, the capture permission and the window list.
#include "platform/cf/Cast.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ImageRedraw.h"
#include "platform/desktop/objects/CFValues.h"
#include "platform/desktop/objects/CGImage.h"
#include "src/native/quenta/BridgeDesktop.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/Handles.h"
#include "src/native/quenta/QuentaThreadUtilities.h"
#include "src/native/quenta/ThrowFunctions.h"
#include "src/native/quenta/ValueConversions.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <quenta_Quenta.h>
#include <vector>

using platform::desktop::CGDisplayStream;
using platform::desktop::CGError;
using platform::desktop::CGImage;
using platform::desktop::Desktop;
using platform::desktop::Display;
using platform::desktop::DisplayID;
using platform::desktop::Image;
using quenta::fromHandle;
using quenta::QuentaThreadUtilities;
using quenta::toHandle;
using quenta::withFrame;

namespace {

// The limit given to all three display list queries, so the active list and the lists by point and
// by rectangle are capped alike.
constexpr std::uint32_t displayListCapacity = 255;

// Runs body on the main thread and brings its result back to the calling thread. The result starts
// out default-constructed and is assigned over there, so body must return a type that can be both
// default-built and assigned; a body returning void does not compile.
template <typename Body>
auto onMainThread(Body&& body) {
    decltype(body()) result{};
    // The lambda refers to result and body on this thread's stack. That holds only because the
    // call waits for the main thread; a version that returned early would leave both references
    // dangling.
    QuentaThreadUtilities::performOnMainThreadWaiting(true, [&] { result = body(); });
    return result;
}

// Looks the display up on the main thread and returns it by value, so callers can read its fields
// on their own thread. The optional is empty when the desktop knows no such display.
std::optional<Display> displayOnMain(jint id) {
    return onMainThread(
        [id] { return quenta::bridgeDesktop().display(static_cast<DisplayID>(id)); });
}

// Lends the image inside the CGImage object without retaining it, so the reference is good only
// while the handle's object lives. There is no test for 0 here: the getters, getNativeImageBuffer
// and redrawOf each turn a null handle away first.
const Image& image(jlong handle, const char* function) {
    return platform::cf::cast<CGImage>(fromHandle(handle), function).image();
}

// Common ending of the three list functions: an error becomes a pending Java exception with a null
// result, and success becomes an int array. No displays at all is a success and gives an empty
// array, not null.
jintArray javaDisplayList(JNIEnv* env, CGError error, const std::vector<DisplayID>& displays) {
    if (error != CGError::Success) {
        throwCGErrorException(env, static_cast<jint>(error));
        return nullptr;
    }
    jintArray result = env->NewIntArray(static_cast<jsize>(displays.size()));
    // If the VM could not make the array, its exception is pending and nothing may be copied. An
    // empty list skips the copy as there is nothing to write.
    if (result && !displays.empty()) {
        // SetIntArrayRegion reads jint elements, so the identifiers are first converted one by one
        // into a vector of that type.
        std::vector<jint> numbers(displays.begin(), displays.end());
        env->SetIntArrayRegion(result, 0, static_cast<jsize>(numbers.size()), numbers.data());
    }
    return result;
}

// A new Java array of `length` elements, or null with an exception pending. A length that no Java
// array can have is refused before the VM sees it: cut to a jsize it would wrap into a smaller
// array that the copy then overruns.
template <typename JavaArray>
JavaArray newJavaArray(JNIEnv* env, JavaArray (JNIEnv::*create)(jsize), std::size_t length) {
    // For example, 4294967312 elements is 2^32 + 16 and would shrink to 16 when cut to 32 bits.
    // The largest length let through is 2147483647.
    if (length > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) {
        throwOutOfMemoryError(env, "An image buffer of %zu elements does not fit a Java array",
                              length);
        return nullptr;
    }
    // The creator comes in as a member pointer, so the same check serves NewByteArray and
    // NewIntArray. The length counts elements, not bytes, which matters for int arrays.
    return (env->*create)(static_cast<jsize>(length));
}

// Copies the first `size` bytes into the Java array through one critical section.
template <typename JavaArray>
JavaArray copyToJava(JNIEnv* env, JavaArray array, const std::uint8_t* bytes, std::size_t size) {
    // Until the matching release, JNI forbids other JNI calls and anything that may block, so only
    // the memcpy stands in between. Any further work on the pixels belongs before this call.
    void* target = env->GetPrimitiveArrayCritical(array, nullptr);
    if (!target) {
        return nullptr;
    }
    // The size is in bytes whatever the element type, and nothing here compares it with the
    // array's length. The caller must pass an array of at least that many bytes: size elements for
    // a byte array, size / 4 for an int array.
    std::memcpy(target, bytes, size);
    // Mode 0 writes the data back and frees the buffer in case the VM handed out a copy instead of
    // the array itself. With JNI_ABORT the pixels could be lost.
    env->ReleasePrimitiveArrayCritical(array, target, 0);
    return array;
}

// What getImageByteBuffer and getImageIntBuffer redraw, once their arguments passed the checks.
struct Redraw {
    // Borrowed from the object behind the handle, so a Redraw must not be kept beyond the call
    // that made it.
    const Image* source;
    jint width;
    jint height;
    std::size_t size; // bytes
};

// Nothing when an argument is wrong (the exception is then pending).
std::optional<Redraw> redrawOf(JNIEnv* env, jlong handle, jint width, jint height) {
    // The checks run from the handle to the source's format, and each failure throws its own
    // message. Callers see an empty optional and return null at once, leaving the exception for
    // Java.
    if (!handle) {
        throwIllegalArgumentException(env, "No image available.");
        return std::nullopt;
    }
    const Image& source = image(handle, "CGBitmapContextCreate");
    // A width or height below 1 asks for the source's own, each side by itself. For an 800 by 600
    // source, a request of 400 by 0 becomes 400 by 600; the aspect ratio is not kept.
    width = width < 1 ? source.width : width;
    height = height < 1 ? source.height : height;
    // Requests below 1 were replaced just above, so this fires only when the source image itself
    // has no positive width or height.
    if (width < 1 || height < 1) {
        throwIllegalArgumentException(env, "Width and Height must be positive.");
        return std::nullopt;
    }
    // A source without a component depth is turned down before redrawSize works out a buffer size
    // from it.
    if (source.bitsPerComponent == 0) {
        throwIllegalArgumentException(env, "bitsPerComponent == 0");
        return std::nullopt;
    }
    // The size is computed from the final width and height, after the defaults were filled in, so
    // the buffer matches what redrawImageInto is told to draw.
    return Redraw{&source, width, height, platform::desktop::redrawSize(source, width, height)};
}

// Redraws into a temporary buffer and copies its first `count` bytes into `array`, which the
// caller made first: a result the VM has no room for must not cost a redraw.
template <typename JavaArray>
JavaArray redrawInto(JNIEnv* env, JavaArray array, const Redraw& redraw, jint bitmapInfo,
                     jint quality, std::size_t count) {
    // newJavaArray leaves an exception pending when it returns null, so there is nothing to throw
    // here.
    if (!array) {
        return nullptr;
    }
    // The nothrow form yields null when memory runs out, which becomes a Java OutOfMemoryError
    // instead of a C++ exception. Drawing into native memory first also keeps the critical section
    // in copyToJava down to a single memcpy.
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[redraw.size]);
    if (!buffer) {
        throwOutOfMemoryError(env, "No memory to redraw the image into %zu bytes", redraw.size);
        return nullptr;
    }
    platform::desktop::redrawImageInto(*redraw.source, static_cast<std::uint32_t>(bitmapInfo),
                                       redraw.width, redraw.height, quality,
                                       {buffer.get(), redraw.size});
    // The count must not exceed redraw.size, or the copy would read past the buffer. Byte callers
    // pass the full size, int callers the size rounded down to a multiple of 4.
    return copyToJava(env, array, buffer.get(), count);
}

} // namespace

JNIEXPORT jint JNICALL Java_quenta_Quenta_CGMainDisplayID(JNIEnv* env, jobject) {
    return withFrame(env, jint{0},
                     [] { return static_cast<jint>(quenta::bridgeDesktop().mainDisplayID()); });
}

JNIEXPORT jboolean JNICALL Java_quenta_Quenta_CGDisplayIsMain(JNIEnv* env, jobject, jint id) {
    // Display 0 is never reported as the main one, even if mainDisplayID() itself were to answer 0
    // and the comparison below would match.
    if (id == 0) {
        return JNI_FALSE;
    }
    return withFrame(env, jboolean{JNI_FALSE}, [&] {
        return static_cast<jboolean>(quenta::bridgeDesktop().mainDisplayID() ==
                                     static_cast<DisplayID>(id));
    });
}

JNIEXPORT jobject JNICALL Java_quenta_Quenta_CGDisplayBounds(JNIEnv* env, jobject, jint id) {
    // Identifier 0 gives null, whereas an unknown identifier other than 0 gives a rectangle of
    // zeros. Java callers have to expect both.
    if (id == 0) {
        return nullptr;
    }
    return withFrame(env, jobject{}, [&] {
        // An unknown display has empty bounds, as on the platform.
        auto display = quenta::bridgeDesktop().display(static_cast<DisplayID>(id));
        platform::desktop::Rect bounds = display ? display->bounds : platform::desktop::Rect{};
        return javaCGRectFromCGRect(env, bounds.origin.x, bounds.origin.y, bounds.size.width,
                                    bounds.size.height);
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGDisplayPixelsWide(JNIEnv* env, jobject, jint id) {
    if (id == 0) {
        return 0;
    }
    return withFrame(env, jlong{0}, [&] {
        auto display = quenta::bridgeDesktop().display(static_cast<DisplayID>(id));
        // An unknown display answers 0, the same as identifier 0, so a width of 0 means there is
        // no such display.
        return display ? static_cast<jlong>(display->pixelsWide) : jlong{0};
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGDisplayPixelsHigh(JNIEnv* env, jobject, jint id) {
    if (id == 0) {
        return 0;
    }
    return withFrame(env, jlong{0}, [&] {
        auto display = quenta::bridgeDesktop().display(static_cast<DisplayID>(id));
        return display ? static_cast<jlong>(display->pixelsHigh) : jlong{0};
    });
}

JNIEXPORT jobject JNICALL Java_quenta_Quenta_CGDisplayVisibleBounds(JNIEnv* env, jobject, jint id) {
    if (id == 0) {
        return nullptr;
    }
    return withFrame(env, jobject{}, [&]() -> jobject {
        struct Frames {
            std::optional<platform::desktop::Rect> visible;
            double mainHeight = 0;
        };
        // The visible frame and the main display's height are read in one trip to the main thread,
        // so a change of the display arrangement cannot slip in between two trips and mix old and
        // new values. With no main display the height counts as 0.
        Frames frames = onMainThread([id] {
            Desktop& desktop = quenta::bridgeDesktop();
            auto display = desktop.display(static_cast<DisplayID>(id));
            auto main = desktop.display(desktop.mainDisplayID());
            return Frames{display ? std::optional(display->visibleFrame) : std::nullopt,
                          main ? main->bounds.size.height : 0};
        });
        if (!frames.visible) {
            return nullptr; // no screen carries this display
        }
        const auto& v = *frames.visible;
        // The visible frame measures y upwards from the bottom of the main display, while Java
        // gets y downwards from its top. With a main height of 900, a frame at y 80 and 795 high
        // gives 900 - (80 + 795) = 25. The main display's height is used for other displays too,
        // as all share one origin: a screen above it at y 900 and 1080 high gives -1080.
        return javaCGRectFromCGRect(env, v.origin.x,
                                    frames.mainHeight - (v.origin.y + v.size.height), v.size.width,
                                    v.size.height);
    });
}

JNIEXPORT jdouble JNICALL Java_quenta_Quenta_CGDisplayBackingScaleFactor(JNIEnv* env, jobject,
                                                                         jint id) {
    if (id == 0) {
        return 0;
    }
    return withFrame(env, jdouble{0}, [&] {
        auto display = displayOnMain(id);
        // An unknown display gives 0, which is no usable scale, so callers should test for it
        // before dividing.
        return display ? display->backingScaleFactor : 0.0;
    });
}

JNIEXPORT jobject JNICALL Java_quenta_Quenta_CGDisplayResolution(JNIEnv* env, jobject, jint id) {
    if (id == 0) {
        return nullptr;
    }
    return withFrame(env, jobject{}, [&]() -> jobject {
        auto display = displayOnMain(id);
        // Here an unknown display gives null, the same as identifier 0, unlike CGDisplayBounds
        // with its empty rectangle.
        if (!display) {
            return nullptr;
        }
        return javaCGSizeFromCGSize(env, display->resolution.width, display->resolution.height);
    });
}

JNIEXPORT jintArray JNICALL Java_quenta_Quenta_CGGetActiveDisplayList(JNIEnv* env, jobject) {
    return withFrame(env, jintArray{}, [&] {
        std::vector<DisplayID> displays;
        // The main thread fills the vector through the reference while this thread waits, and the
        // error code comes back as the result. The vector is read only after the wait.
        CGError error = onMainThread(
            [&] { return quenta::bridgeDesktop().activeDisplays(displayListCapacity, displays); });
        return javaDisplayList(env, error, displays);
    });
}

JNIEXPORT jintArray JNICALL Java_quenta_Quenta_CGGetDisplaysWithPoint(JNIEnv* env, jobject,
                                                                      jobject point) {
    return withFrame(env, jintArray{}, [&] {
        // The Java point is read before the switch of threads, because a JNIEnv is valid only on
        // the thread it belongs to. The lambda below then handles plain native values.
        platform::cf::CGPoint where = CGPointFromJavaCGPoint(env, point);
        std::vector<DisplayID> displays;
        CGError error = onMainThread([&] {
            return quenta::bridgeDesktop().displaysWithPoint(where, displayListCapacity, displays);
        });
        return javaDisplayList(env, error, displays);
    });
}

JNIEXPORT jintArray JNICALL Java_quenta_Quenta_CGGetDisplaysWithRect(JNIEnv* env, jobject,
                                                                     jobject rect) {
    return withFrame(env, jintArray{}, [&] {
        // Converted here, not in the lambda, for the same reason as the point above: env must not
        // be used on the main thread.
        platform::cf::CGRect area = CGRectFromJavaCGRect(env, rect);
        std::vector<DisplayID> displays;
        CGError error = onMainThread([&] {
            return quenta::bridgeDesktop().displaysWithRect(area, displayListCapacity, displays);
        });
        return javaDisplayList(env, error, displays);
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGDisplayCreateImage(JNIEnv* env, jobject, jint id) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        // The empty optional asks for the whole display; CGDisplayCreateImageForRect passes an
        // area in its place.
        auto captured = onMainThread([id] {
            return quenta::bridgeDesktop().createDisplayImage(static_cast<DisplayID>(id),
                                                              std::nullopt);
        });
        // The captured image is moved into a new CGImage object, whose reference now belongs to
        // Java and is given back with CGImageRelease. A failed capture gives 0 and throws nothing
        // here.
        return captured ? toHandle(CGImage::create(std::move(captured))) : 0;
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGDisplayCreateImageForRect(JNIEnv* env, jobject,
                                                                       jint id, jobject rect) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        // The rectangle is unpacked on the calling thread, and only the capture itself runs on the
        // main thread.
        platform::cf::CGRect area = CGRectFromJavaCGRect(env, rect);
        auto captured = onMainThread([&] {
            return quenta::bridgeDesktop().createDisplayImage(static_cast<DisplayID>(id), area);
        });
        return captured ? toHandle(CGImage::create(std::move(captured))) : 0;
    });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CGImageRetain(JNIEnv* env, jobject, jlong handle) {
    // Null is tested outside withFrame, so a null image does not even open a frame. The cast means
    // that this accepts only image handles, where CFRetain takes an object of any type.
    if (handle) {
        withFrame(env, [&] {
            platform::cf::cast<CGImage>(fromHandle(handle), "CGImageRetain").retain();
        });
    }
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CGImageRelease(JNIEnv* env, jobject, jlong handle) {
    if (handle) {
        withFrame(env, [&] {
            // Giving back the last reference ends the image and with it any reference lent out by
            // image(), so no other call may still be reading its pixels.
            platform::cf::cast<CGImage>(fromHandle(handle), "CGImageRelease").release();
        });
    }
}

// Defines a whole JNI function for one image property. The name serves twice: joined to the Java
// prefix it forms the exported symbol, and as a string it tells image() which function asked. The
// expression is evaluated inside the lambda and must refer to the image as i. A null handle gives
// 0.
#define QUENTA_IMAGE_GETTER(Name, ResultType, expression)                                          \
    JNIEXPORT ResultType JNICALL Java_quenta_Quenta_##Name(JNIEnv* env, jobject, jlong handle) {   \
        if (!handle) {                                                                             \
            return 0;                                                                              \
        }                                                                                          \
        return withFrame(env, ResultType{0}, [&] {                                                 \
            const Image& i = image(handle, #Name);                                                 \
            return static_cast<ResultType>(expression);                                            \
        });                                                                                        \
    }

// The result type must agree with the native method declared in Java: the sizes and bit counts are
// jlong, and only the bitmap info is jint.
QUENTA_IMAGE_GETTER(CGImageGetWidth, jlong, i.width)
QUENTA_IMAGE_GETTER(CGImageGetHeight, jlong, i.height)
QUENTA_IMAGE_GETTER(CGImageGetBytesPerRow, jlong, i.bytesPerRow)
QUENTA_IMAGE_GETTER(CGImageGetBitsPerComponent, jlong, i.bitsPerComponent)
QUENTA_IMAGE_GETTER(CGImageGetBitsPerPixel, jlong, i.bitsPerPixel)
QUENTA_IMAGE_GETTER(CGImageGetBitmapInfo, jint, i.bitmapInfo)

JNIEXPORT jbyteArray JNICALL Java_quenta_Quenta_getNativeImageBuffer(JNIEnv* env, jobject,
                                                                     jlong handle) {
    return withFrame(env, jbyteArray{}, [&]() -> jbyteArray {
        if (!handle) {
            return nullptr; // no image, no data
        }
        const Image& source = image(handle, "CGDataProviderCopyData");
        // The stored bytes are copied as they are, with any padding at the end of the rows. At 416
        // bytes per row and 10 rows the array has 4160 bytes, even if the pixels fill just 400 of
        // each row, so Java must step by CGImageGetBytesPerRow and not by the width. Widening the
        // height makes the product a size_t, so a large image does not overflow an int.
        std::size_t size = source.bytesPerRow * static_cast<std::size_t>(source.height);
        jbyteArray array = newJavaArray(env, &JNIEnv::NewByteArray, size);
        return array ? copyToJava(env, array, source.bytes.data(), size) : nullptr;
    });
}

JNIEXPORT jbyteArray JNICALL Java_quenta_Quenta_getImageByteBuffer(JNIEnv* env, jobject,
                                                                   jlong handle, jint bitmapInfo,
                                                                   jint width, jint height,
                                                                   jint quality) {
    return withFrame(env, jbyteArray{}, [&]() -> jbyteArray {
        auto redraw = redrawOf(env, handle, width, height);
        // The reason was already thrown by redrawOf; a null result simply lets Java see that
        // exception.
        if (!redraw) {
            return nullptr;
        }
        // The array is built as an argument, so it exists before redrawInto starts and a failed
        // allocation costs no drawing. One element per byte makes length and byte count the same
        // number.
        return redrawInto(env, newJavaArray(env, &JNIEnv::NewByteArray, redraw->size), *redraw,
                          bitmapInfo, quality, redraw->size);
    });
}

JNIEXPORT jintArray JNICALL Java_quenta_Quenta_getImageIntBuffer(JNIEnv* env, jobject, jlong handle,
                                                                 jint bitmapInfo, jint width,
                                                                 jint height, jint quality) {
    return withFrame(env, jintArray{}, [&]() -> jintArray {
        auto redraw = redrawOf(env, handle, width, height);
        if (!redraw) {
            return nullptr;
        }
        std::size_t ints = redraw->size / 4; // a partial int at the end is dropped
        // The array length counts ints and the last argument counts bytes. A redraw of 4003 bytes
        // gives 1000 ints and copies 4000 bytes, though the temporary buffer still has all 4003
        // for the drawing. The bytes are copied unchanged, so each int holds its four bytes in the
        // machine's own byte order.
        return redrawInto(env, newJavaArray(env, &JNIEnv::NewIntArray, ints), *redraw, bitmapInfo,
                          quality, 4 * ints);
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGDisplayStreamCreate(JNIEnv* env, jobject, jint id,
                                                                 jint outputWidth,
                                                                 jint outputHeight,
                                                                 jint pixelFormat,
                                                                 jlong properties) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        // Properties are optional, and 0 becomes a null pointer. The handle is resolved before the
        // stream is made, so a wrong type shows up while there is nothing to undo yet.
        auto* options = properties ? &platform::cf::cast<platform::cf::Dictionary>(
                                         fromHandle(properties), "CGDisplayStreamCreate")
                                   : nullptr;
        auto stream = onMainThread([&] {
            return quenta::bridgeDesktop().createDisplayStream(
                static_cast<DisplayID>(id), outputWidth, outputHeight, pixelFormat);
        });
        // The desktop never sees the options: they go only to the wrapper object, together with
        // the stream that is moved into it. Java owns the new reference, and a stream that could
        // not be made gives 0.
        return stream ? toHandle(CGDisplayStream::create(std::move(stream), options)) : 0;
    });
}

JNIEXPORT jboolean JNICALL Java_quenta_Quenta_CGPreflightScreenCaptureAccess(JNIEnv* env, jobject) {
    return withFrame(env, jboolean{JNI_FALSE}, [] {
        return static_cast<jboolean>(quenta::bridgeDesktop().preflightScreenCaptureAccess());
    });
}

JNIEXPORT jboolean JNICALL Java_quenta_Quenta_CGRequestScreenCaptureAccess(JNIEnv* env, jobject) {
    return withFrame(env, jboolean{JNI_FALSE}, [] {
        return static_cast<jboolean>(quenta::bridgeDesktop().requestScreenCaptureAccess());
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGWindowListCopyWindowInfo(JNIEnv* env, jobject,
                                                                      jint option,
                                                                      jint relativeToWindow) {
    return withFrame(env, jlong{0}, [&] {
        // Java has no unsigned int, so both arguments arrive as jint and are cast back with their
        // bits unchanged; -1 becomes 0xFFFFFFFF.
        auto windows = quenta::bridgeDesktop().windowList(
            static_cast<std::uint32_t>(option), static_cast<std::uint32_t>(relativeToWindow));
        // The native list is turned into a tree of platform objects, and Java receives the created
        // reference to its root, to be released with CFRelease.
        return toHandle(platform::desktop::createCFValue(windows));
    });
}
