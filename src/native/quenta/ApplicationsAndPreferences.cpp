// Applications, preferences and appearance: running applications as Java objects, executable
// paths, standard folders, the appearance and the standard user defaults.
#include "platform/cf/Array.h"
#include "platform/cf/String.h"
#include "platform/cf/Utf.h"
#include "platform/desktop/Desktop.h"
#include "src/native/quenta/BridgeDesktop.h"
#include "src/native/quenta/ClassInfo.h"
#include "src/native/quenta/DesktopText.h"
#include "src/native/quenta/Export.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/Handles.h"
#include "src/native/quenta/QuentaThreadUtilities.h"

#include <cmath>
#include <quenta_Quenta.h>
#include <vector>

using platform::desktop::Desktop;
using platform::desktop::RunningApplication;
using quenta::javaStringFromUtf8;
using quenta::QuentaThreadUtilities;
using quenta::utf8FromJava;
using quenta::withFrame;

// Declared ahead of the definitions, which do not repeat QUENTA_EXPORT and take it over from here.
QUENTA_EXPORT jobject NSRunningApplicationToJava(JNIEnv* env,
                                                 const RunningApplication* application);
QUENTA_EXPORT jobjectArray
NSRunningApplicationArrayToJava(JNIEnv* env, const std::vector<RunningApplication>* applications);

namespace {

// Whole seconds since 1970 as milliseconds, so the millisecond part is always zero.
jlong launchMilliseconds(const std::optional<double>& launchDate) {
    // 12.9 is floored to 12 and gives 12000. Flooring also moves negative values to the earlier
    // second: -0.5 becomes -1 and gives -1000. A missing date gives 0, which Java cannot tell from
    // the start of 1970.
    return launchDate ? static_cast<jlong>(std::floor(*launchDate)) * 1000 : 0;
}

// Runs `body` on the main thread and hands its result back to the calling thread. The result type
// is taken from `body` without running it, and must be default-constructible and assignable. The
// inner lambda writes into this stack frame, so the call has to wait until it has run; without
// waiting, it could write to a frame that is gone.
template <typename Body>
auto onMainThread(Body&& body) {
    decltype(body()) result{};
    QuentaThreadUtilities::performOnMainThreadWaiting(true, [&] { result = body(); });
    return result;
}

} // namespace

jobject NSRunningApplicationToJava(JNIEnv* env, const RunningApplication* application) {
    // Both cases give null, but only a failed class lookup leaves a Java exception pending; a null
    // application is not an error.
    if (!application || !cacheNSRunningApplicationClassInfo(env)) {
        return nullptr;
    }
    jstring name = javaStringFromUtf8(env, application->localizedName);
    jstring bundleIdentifier = javaStringFromUtf8(env, application->bundleIdentifier);
    jstring bundleURL = javaStringFromUtf8(env, application->bundleURL);
    jstring executableURL = javaStringFromUtf8(env, application->executableURL);
    // NewObject is variadic, so the compiler checks neither the order nor the types of these
    // arguments. They must match the signature in cacheNSRunningApplicationClassInfo one by one,
    // from the two booleans at the front to the two at the end, and the casts give each argument
    // the width that the signature names. Change both places together.
    jobject result = env->NewObject(
        NSRunningApplicationCls.cls, NSRunningApplicationCls.constructor,
        static_cast<jboolean>(application->active), static_cast<jboolean>(application->hidden),
        name, bundleIdentifier, bundleURL, static_cast<jint>(application->executableArchitecture),
        executableURL, launchMilliseconds(application->launchDate),
        static_cast<jboolean>(application->finishedLaunching), static_cast<jint>(application->pid),
        static_cast<jboolean>(application->ownsMenuBar),
        static_cast<jboolean>(application->terminated));
    // Dropped here because the array conversion calls this once per application: 100 applications
    // would otherwise leave 400 string references in the local frame. JNI permits DeleteLocalRef
    // while an exception is pending, so this also holds after a failed NewObject.
    for (jstring text : {name, bundleIdentifier, bundleURL, executableURL}) {
        env->DeleteLocalRef(text);
    }
    return result;
}

jobjectArray NSRunningApplicationArrayToJava(JNIEnv* env,
                                             const std::vector<RunningApplication>* applications) {
    // The class is needed even for an empty list, as it is the element type of the new array. The
    // lookup therefore comes before the count.
    if (!cacheNSRunningApplicationClassInfo(env)) {
        return nullptr;
    }
    // A null list gives an empty array, so a null result from this function means failure.
    jsize count = applications ? static_cast<jsize>(applications->size()) : 0;
    jobjectArray array = env->NewObjectArray(count, NSRunningApplicationCls.cls, nullptr);
    if (!array) {
        return nullptr;
    }
    for (jsize i = 0; i < count; ++i) {
        jobject element = NSRunningApplicationToJava(env, &(*applications)[i]);
        // One element that cannot be built discards the whole array. Callers get either a
        // completely filled array or null, never one with gaps.
        if (!element) {
            env->DeleteLocalRef(array);
            return nullptr;
        }
        env->SetObjectArrayElement(array, i, element);
        // The array now keeps the element alive. Releasing the local reference in each round keeps
        // the number of live references constant, however long the list is.
        env->DeleteLocalRef(element);
    }
    return array;
}

JNIEXPORT jobjectArray JNICALL Java_quenta_Quenta_runningApplications(JNIEnv* env, jobject) {
    return withFrame(env, jobjectArray{}, [&] {
        auto applications = quenta::bridgeDesktop().runningApplications();
        return NSRunningApplicationArrayToJava(env, &applications);
    });
}

JNIEXPORT jobject JNICALL Java_quenta_Quenta_runningApplicationWithProcessIdentifier(JNIEnv* env,
                                                                                     jobject,
                                                                                     jint pid) {
    return withFrame(env, jobject{}, [&]() -> jobject {
        auto application = quenta::bridgeDesktop().runningApplication(pid);
        // A pid without a running application gives null and raises no exception here.
        return application ? NSRunningApplicationToJava(env, &*application) : nullptr;
    });
}

JNIEXPORT jobjectArray JNICALL Java_quenta_Quenta_runningApplicationsWithBundleIdentifier(
    JNIEnv* env, jobject, jstring bundleIdentifier) {
    return withFrame(env, jobjectArray{}, [&] {
        std::vector<RunningApplication> applications;
        // Without identifier text the desktop is not asked and the list stays empty, so Java gets
        // an empty array and not null.
        if (auto identifier = utf8FromJava(env, bundleIdentifier)) {
            applications = quenta::bridgeDesktop().runningApplications(*identifier);
        }
        return NSRunningApplicationArrayToJava(env, &applications);
    });
}

JNIEXPORT jobject JNICALL Java_quenta_Quenta_currentApplication(JNIEnv* env, jobject) {
    return withFrame(env, jobject{}, [&] {
        RunningApplication self = quenta::bridgeDesktop().currentApplication();
        return NSRunningApplicationToJava(env, &self);
    });
}

JNIEXPORT jstring JNICALL Java_quenta_Quenta_proc_1pidpath(JNIEnv* env, jobject, jint pid) {
    return withFrame(env, jstring{}, [&]() -> jstring {
        auto path = quenta::bridgeDesktop().executablePath(pid);
        if (!path) {
            return nullptr;
        }
        // Bytes that are not UTF-8 give no string rather than a string with replacement marks.
        std::u16string characters = platform::cf::toUtf16(*path);
        // Valid UTF-8 survives the trip to UTF-16 and back unchanged. A stray byte such as 0xFF
        // cannot, so the comparison fails and the whole path is dropped.
        if (platform::cf::toUtf8(characters) != *path) {
            return nullptr;
        }
        return javaStringFromUtf8(env, *path);
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_NSSearchPathForDirectoriesInDomains(
    JNIEnv* env, jobject, jint directory, jint domainMask, jboolean expandTilde) {
    return withFrame(env, jlong{0}, [&] {
        std::vector<platform::cf::Object*> paths;
        for (const std::string& path : quenta::bridgeDesktop().searchPaths(
                 directory, static_cast<unsigned>(domainMask), expandTilde == JNI_TRUE)) {
            // The vector holds plain pointers and releases nothing itself. Autoreleasing gives up
            // the creating reference later, while the strings are still usable when the array is
            // built from them.
            paths.push_back(platform::cf::autoreleased(platform::cf::String::createWithUtf8(path)));
        }
        // An empty list of paths still goes to Array::create, unlike in CFArrayCreate of this
        // bridge, which answers 0 when there are no elements.
        return quenta::toHandle(platform::cf::Array::create(paths, platform::cf::typeCallBacks));
    });
}

JNIEXPORT jstring JNICALL Java_quenta_Quenta_getEffectiveAppearanceName(JNIEnv* env, jobject) {
    return withFrame(env, jstring{}, [&] {
        // Only the desktop call moves to the main thread. The conversion stays here because a
        // JNIEnv is valid only on the thread it belongs to.
        auto name = onMainThread([] { return quenta::bridgeDesktop().effectiveAppearanceName(); });
        return javaStringFromUtf8(env, name);
    });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_setAppearanceNamed(JNIEnv* env, jobject, jstring name) {
    withFrame(env, [&] {
        // Converted before the switch to the main thread, where this `env` must not be used. An
        // absent text is passed on as an empty optional, without the default that the user
        // defaults getters put in.
        auto appearance = utf8FromJava(env, name);
        QuentaThreadUtilities::performOnMainThreadWaiting(
            true, [&] { quenta::bridgeDesktop().setAppearanceNamed(appearance); });
    });
}

JNIEXPORT jstring JNICALL Java_quenta_Quenta_getStandardUserDefaultsStringForKey(JNIEnv* env,
                                                                                 jobject,
                                                                                 jstring key) {
    return withFrame(env, jstring{}, [&] {
        // The key is turned into a std::string on this thread, so the lambda needs no JNI on the
        // main thread. An absent key gets a default, and the lookup still runs. The other user
        // defaults getters follow the same path.
        auto name = utf8FromJava(env, key).value_or("");
        auto text =
            onMainThread([&] { return quenta::bridgeDesktop().userDefaults().stringForKey(name); });
        return javaStringFromUtf8(env, text);
    });
}

JNIEXPORT jboolean JNICALL Java_quenta_Quenta_getStandardUserDefaultsBoolForKey(JNIEnv* env,
                                                                                jobject,
                                                                                jstring key) {
    return withFrame(env, jboolean{JNI_FALSE}, [&] {
        auto name = utf8FromJava(env, key).value_or("");
        // A boolean has no form for "not set", so for an unset key Java sees whatever boolForKey
        // answers; the integer and double getters are alike in this.
        bool value =
            onMainThread([&] { return quenta::bridgeDesktop().userDefaults().boolForKey(name); });
        return static_cast<jboolean>(value);
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_getStandardUserDefaultsIntegerForKey(JNIEnv* env,
                                                                                jobject,
                                                                                jstring key) {
    return withFrame(env, jlong{0}, [&] {
        auto name = utf8FromJava(env, key).value_or("");
        return static_cast<jlong>(onMainThread(
            [&] { return quenta::bridgeDesktop().userDefaults().integerForKey(name); }));
    });
}

JNIEXPORT jdouble JNICALL Java_quenta_Quenta_getStandardUserDefaultsDoubleForKey(JNIEnv* env,
                                                                                 jobject,
                                                                                 jstring key) {
    return withFrame(env, jdouble{0}, [&] {
        auto name = utf8FromJava(env, key).value_or("");
        return onMainThread(
            [&] { return quenta::bridgeDesktop().userDefaults().doubleForKey(name); });
    });
}
