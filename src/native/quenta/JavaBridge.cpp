/*
 * Converts strings and numbers between Java objects and platform objects, and turns C++ exceptions
 * into pending Java ones. The Java classes it needs are described by one constant table, and
 * javaClass has the matching record filled before its ids are used. When a VM call on the way
 * fails, the conversions raise the pending Java exception as a C++ JavaException, which unwinds to
 * the native method's frame and is thrown into Java again there. The records are shared by all
 * callers and are cleared when the library is unloaded.
 */
#include "src/native/quenta/JavaBridge.h"

#include "platform/cf/AutoreleasePool.h"
#include "platform/cf/Utf.h"
#include "src/native/quenta/ClassLookup.h"
#include "src/native/quenta/JavaException.h"

#include <exception>
#include <string>
#include <typeinfo>

namespace quenta {
namespace {

using platform::cf::Number;
using platform::cf::NumberType;

// A class and up to two of its methods: a value accessor and a constructor.
struct JavaClassInfo {
    bool cached;
    jclass cls;
    jmethodID method;
    jmethodID constructor;
};

// What to look up for one class. A null method name or constructor signature leaves that id null
// in the record, so callers may use only the ids their class has in the table.
struct JavaClassSpec {
    const char* className;
    const char* methodName;
    const char* methodSignature;
    const char* constructorSignature;
};

// The values index both javaClassSpecs and javaClasses: a new class goes before Count, with its
// table row at the same position.
enum JavaClass {
    Integer,
    Long,
    Float,
    Double,
    Byte,
    Short,
    Object,
    RuntimeException,
    InternalError,
    Count
};

// Long and Double are the only number classes with a constructor here, because javaNumberFrom
// makes no other kind.
constexpr JavaClassSpec javaClassSpecs[Count] = {
    {"java/lang/Integer", "intValue", "()I", nullptr},
    {"java/lang/Long", "longValue", "()J", "(J)V"},
    {"java/lang/Float", "floatValue", "()F", nullptr},
    {"java/lang/Double", "doubleValue", "()D", "(D)V"},
    {"java/lang/Byte", "byteValue", "()B", nullptr},
    {"java/lang/Short", "shortValue", "()S", nullptr},
    {"java/lang/Object", "toString", "()Ljava/lang/String;", nullptr},
    {"java/lang/RuntimeException", nullptr, nullptr, "(Ljava/lang/String;)V"},
    {"java/lang/InternalError", nullptr, nullptr, "(Ljava/lang/String;)V"},
};

JavaClassInfo javaClasses[Count]{};

const JavaClassInfo& javaClass(JNIEnv* env, JavaClass which) {
    const JavaClassSpec& spec = javaClassSpecs[which];
    // The accessor is looked up before the constructor, and the first failed lookup ends the
    // filling and makes it report failure.
    const bool found = fillClassRecord(env, javaClasses[which], spec.className, [&](auto& r) {
        return (!spec.methodName ||
                lookUpMethod(env, r.method, r.cls, spec.methodName, spec.methodSignature)) &&
               (!spec.constructorSignature ||
                lookUpMethod(env, r.constructor, r.cls, "<init>", spec.constructorSignature));
    });
    if (!found) {
        raiseIfJavaExceptionPending(env);
    }
    return javaClasses[which];
}

jstring newJavaString(JNIEnv* env, const std::u16string& text) {
    // The length is passed explicitly, so zero characters inside the text are kept.
    jstring string = env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                    static_cast<jsize>(text.size()));
    raiseIfJavaExceptionPending(env);
    return string;
}

// Never raises: when the exception itself cannot be made, the VM's reason why is left pending.
void throwWithMessage(JNIEnv* env, JavaClass which, const std::u16string& message) {
    try {
        const JavaClassInfo& info = javaClass(env, which);
        jstring text = newJavaString(env, message);
        auto throwable = static_cast<jthrowable>(env->NewObject(info.cls, info.constructor, text));
        // Released before the check below, because a failed NewObject leaves this block by
        // exception.
        env->DeleteLocalRef(text);
        raiseIfJavaExceptionPending(env);
        env->Throw(throwable);
        env->DeleteLocalRef(throwable);
    } catch (const JavaException& failure) {
        // Making the JavaException cleared the VM's pending error, so it has to be thrown back for
        // Java to see it.
        env->Throw(failure.throwable());
    }
}

} // namespace

platform::cf::String* stringFromJava(JNIEnv* env, jstring string) {
    if (!string) {
        return nullptr;
    }
    // The length counts UTF-16 units, not characters: "a" followed by one emoji gives 3, and
    // exactly 3 units are copied below.
    std::u16string characters(static_cast<std::size_t>(env->GetStringLength(string)), u'\0');
    env->GetStringRegion(string, 0, static_cast<jsize>(characters.size()),
                         reinterpret_cast<jchar*>(characters.data()));
    raiseIfJavaExceptionPending(env);
    return platform::cf::autoreleased(platform::cf::String::create(std::move(characters)));
}

jstring javaStringFrom(JNIEnv* env, const platform::cf::String& string) {
    return newJavaString(env, string.characters());
}

platform::cf::String* toStringText(JNIEnv* env, jobject object) {
    auto text = static_cast<jstring>(env->CallObjectMethod(object, javaClass(env, Object).method));
    // toString() may run arbitrary Java code and throw. This check must precede the reading of the
    // text, since most JNI functions may not be called while an exception is pending.
    raiseIfJavaExceptionPending(env);
    platform::cf::String* result = stringFromJava(env, text);
    env->DeleteLocalRef(text);
    return result;
}

platform::cf::Number* numberFromJava(JNIEnv* env, jobject number) {
    // Tests the class and, through javaClass, fills its record as a side effect.
    auto is = [&](JavaClass which) { return env->IsInstanceOf(number, javaClass(env, which).cls); };
    // Reads the record without filling it, so it relies on is(which) having been called first, as
    // each branch below does.
    auto method = [&](JavaClass which) { return javaClasses[which].method; };
    Number* result = nullptr;
    if (is(Integer)) {
        result = Number::create(NumberType::SInt32,
                                std::int64_t{env->CallIntMethod(number, method(Integer))});
    } else if (is(Long)) {
        result = Number::create(NumberType::SInt64,
                                std::int64_t{env->CallLongMethod(number, method(Long))});
    } else if (is(Float)) {
        result = Number::create(NumberType::Float32,
                                double{env->CallFloatMethod(number, method(Float))});
    } else if (is(Double)) {
        result = Number::create(NumberType::Float64, env->CallDoubleMethod(number, method(Double)));
    } else if (is(Byte)) {
        result = Number::create(NumberType::SInt8,
                                std::int64_t{env->CallByteMethod(number, method(Byte))});
    } else if (is(Short)) {
        result = Number::create(NumberType::SInt16,
                                std::int64_t{env->CallShortMethod(number, method(Short))});
    } else {
        result = Number::create(NumberType::SInt32, std::int64_t{0});
    }
    // Autoreleased before the check, so that the number is still freed when the accessor call
    // failed and the next line raises.
    platform::cf::autorelease(result);
    raiseIfJavaExceptionPending(env);
    return result;
}

// The kind is widened, so a round trip does not restore the Java class: an Integer 7 becomes a
// 32-bit platform number and comes back as a Long 7, and a Float 0.5 comes back as a Double 0.5.
jobject javaNumberFrom(JNIEnv* env, const platform::cf::Number& number) {
    jobject result = nullptr;
    if (number.isFloatType()) {
        const JavaClassInfo& info = javaClass(env, Double);
        result = env->NewObject(info.cls, info.constructor, jdouble{number.doubleValue()});
    } else {
        const JavaClassInfo& info = javaClass(env, Long);
        result = env->NewObject(info.cls, info.constructor, jlong{number.int64Value()});
    }
    raiseIfJavaExceptionPending(env);
    return result;
}

void raiseInJava(JNIEnv* env, const platform::ObjCException& exception) {
    // A JavaException already carries a Java throwable, which goes back as the same object with
    // its own class and stack trace.
    if (auto* java = dynamic_cast<const JavaException*>(&exception)) {
        env->Throw(java->throwable());
        return;
    }
    throwWithMessage(env, RuntimeException,
                     u"Non-Java exception raised, not handled! (Original problem: " +
                         platform::cf::toUtf16(exception.reason()) + u")");
}

void raiseUnexpectedInJava(JNIEnv* env) {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled to learn its type, so this function must be called
        // from inside a catch block; with no current exception, the throw would end the process.
        throw;
    } catch (const std::exception& exception) {
        // typeid on the reference yields the thrown object's own class, not std::exception; the
        // name is in the compiler's spelling.
        what = std::string(typeid(exception).name()) + ": " + exception.what();
    } catch (...) {
    }
    if (env->ExceptionCheck()) {
        return; // the VM's own error says more
    }
    throwWithMessage(env, InternalError,
                     platform::cf::toUtf16("Unexpected failure in native code (" + what + ")"));
}

void releaseJavaBridgeClasses(JNIEnv* env) {
    for (JavaClassInfo& info : javaClasses) {
        clearClassRecord(env, info);
    }
}

} // namespace quenta
