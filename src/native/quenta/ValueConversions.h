#pragma once

#include "platform/cf/Geometry.h"
#include "src/native/quenta/Export.h"

#include <jni.h>

// Between the Java value classes (quenta.values) and the platform's structures. Towards Java each
// component is rounded to the nearest float; from Java each float is widened exactly.

// New Java objects; null (with the VM's error pending) when the class cannot be used.
QUENTA_EXPORT jobject javaCGPointFromCGPoint(JNIEnv* env, double x, double y);
QUENTA_EXPORT jobject javaCGSizeFromCGSize(JNIEnv* env, double width, double height);
QUENTA_EXPORT jobject javaCGRectFromCGRect(JNIEnv* env, double x, double y, double width,
                                           double height);
QUENTA_EXPORT jobject javaCFRangeFromCFRange(JNIEnv* env, jlong location, jlong length);

// Instance tests with the VM's rule that null is an instance of every class; false when the class
// cannot be used.
QUENTA_EXPORT bool isCGPoint(JNIEnv* env, jobject object);
QUENTA_EXPORT bool isCGSize(JNIEnv* env, jobject object);
QUENTA_EXPORT bool isCGRect(JNIEnv* env, jobject object);
QUENTA_EXPORT bool isCFRange(JNIEnv* env, jobject object);

// The structure read from the object's fields; zero for null, for an object of another class and
// when the class cannot be used. A rectangle whose origin or size is null has zero there.
QUENTA_EXPORT platform::cf::CGPoint CGPointFromJavaCGPoint(JNIEnv* env, jobject object);
QUENTA_EXPORT platform::cf::CGSize CGSizeFromJavaCGSize(JNIEnv* env, jobject object);
QUENTA_EXPORT platform::cf::CGRect CGRectFromJavaCGRect(JNIEnv* env, jobject object);
QUENTA_EXPORT platform::cf::CFRange CFRangeFromJavaCFRange(JNIEnv* env, jobject object);
