/*
 * Checks the reference counting of the object types through exact counts and a probe that reports
 * its own destruction. The tests move from a bare object to arrays and dictionaries, which add
 * references according to the callbacks they are given, then to shared booleans and autorelease
 * pools. An object starts with one reference held by its creator, so the tests pair a creation
 * with a release or hand that reference to a pool.
 */
#include "platform/cf/Array.h"
#include "platform/cf/AutoreleasePool.h"
#include "platform/cf/Boolean.h"
#include "platform/cf/Dictionary.h"
#include "platform/cf/Number.h"
#include "platform/cf/String.h"
#include "platform/foundation/ObjCException.h"

#include <gtest/gtest.h>

namespace platform::cf {
namespace {

// Counts its own destruction, so a test sees exactly when the last reference went.
class Probe final : public Object {
public:
    // Keeps a reference to the caller's counter, so the counter must outlive the probe; the tests
    // declare it before creating any.
    explicit Probe(int& destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++destroyed_; }
    static TypeID getTypeID() {
        static const TypeID type = registerType("Probe");
        return type;
    }
    TypeID typeID() const override { return getTypeID(); }

private:
    int& destroyed_;
};

TEST(Ownership, NewObjectHasOneReferenceAndLastReleaseFreesIt) {
    int destroyed = 0;
    auto* probe = new Probe(destroyed);
    EXPECT_EQ(probe->retainCount(), 1);
    retain(probe);
    EXPECT_EQ(probe->retainCount(), 2);
    release(probe);
    EXPECT_EQ(destroyed, 0);
    release(probe);
    EXPECT_EQ(destroyed, 1);
}

TEST(Ownership, ArrayWithTypeCallBacksRetainsElementsUntilItGoes) {
    int destroyed = 0;
    Object* values[] = {new Probe(destroyed), nullptr, new Probe(destroyed)};
    Array* array = Array::create(values, typeCallBacks);
    EXPECT_EQ(array->count(), 3);
    // One reference belongs to the test and one to the array. The null in the middle is stored and
    // counted like an element, but there is nothing to retain.
    EXPECT_EQ(values[0]->retainCount(), 2);
    EXPECT_EQ(array->valueAt(1), nullptr);
    release(values[0]);
    release(values[2]);
    EXPECT_EQ(destroyed, 0);
    release(array);
    EXPECT_EQ(destroyed, 2);
}

TEST(Ownership, ArrayWithoutCallBacksOnlyBorrows) {
    int destroyed = 0;
    Object* values[] = {new Probe(destroyed)};
    Array* array = Array::create(values, CallBacks{});
    // Empty callbacks add no reference, so the count stays at 1 and releasing the array leaves the
    // probe alive. The test's own release then frees it.
    EXPECT_EQ(values[0]->retainCount(), 1);
    release(array);
    EXPECT_EQ(destroyed, 0);
    release(values[0]);
}

TEST(Ownership, DictionaryKeepsFirstOfEqualKeysAndRetainsWhatItKeeps) {
    String* first = String::createWithUtf8("key");
    String* equalKey = String::createWithUtf8("key");
    String* other = String::createWithUtf8("other");
    Number* one = Number::create(NumberType::SInt32, std::int64_t{1});
    Number* two = Number::create(NumberType::SInt32, std::int64_t{2});
    Object* keys[] = {first, equalKey, other};
    Object* values[] = {one, two, one};

    Dictionary* dictionary =
        Dictionary::create(keys, values, copyStringKeyCallBacks, typeCallBacks);

    // The second "key" is equal to the first, so its pair is dropped whole: two entries remain,
    // and neither equalKey nor two gains a reference.
    EXPECT_EQ(dictionary->count(), 2);
    EXPECT_EQ(dictionary->keys()[0], first);
    EXPECT_EQ(dictionary->valueForKey(equalKey), one);
    EXPECT_EQ(first->retainCount(), 2);
    EXPECT_EQ(equalKey->retainCount(), 1);
    // One reference from its creation plus one for each of the two entries that hold it, under
    // "key" and "other", makes 3.
    EXPECT_EQ(one->retainCount(), 3);
    EXPECT_EQ(two->retainCount(), 1);
    release(dictionary);
    EXPECT_EQ(first->retainCount(), 1);
    EXPECT_EQ(one->retainCount(), 1);
    for (Object* object :
         {static_cast<Object*>(first), static_cast<Object*>(equalKey), static_cast<Object*>(other),
          static_cast<Object*>(one), static_cast<Object*>(two)}) {
        release(object);
    }
}

TEST(Ownership, SharedBooleansCountReferencesButSurviveOverRelease) {
    Boolean& yes = Boolean::trueValue();
    // The booleans are shared by the process, so their count at this point is not known; the test
    // compares with it instead of with a fixed number.
    const Index before = yes.retainCount();
    retain(&yes);
    EXPECT_EQ(yes.retainCount(), before + 1);
    release(&yes);
    EXPECT_EQ(&Boolean::of(true), &yes);
    EXPECT_TRUE(Boolean::of(true).value());
    EXPECT_FALSE(Boolean::of(false).value());
}

TEST(AutoreleasePool, ReleasesItsObjectsWhenTheInnermostScopeEnds) {
    int destroyed = 0;
    Object* kept = nullptr;
    {
        AutoreleasePool outer;
        autorelease(new Probe(destroyed));
        {
            AutoreleasePool inner;
            // The pool takes over the creation reference, and the retain adds a second one for the
            // test. When the inner pool ends, one reference is left and the probe lives on.
            kept = retain(autoreleased(new Probe(destroyed)));
            autorelease(new Probe(destroyed));
        }
        // Just the unretained probe of the inner pool has gone; the one given to the outer pool
        // waits for that scope to end.
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(kept->retainCount(), 1);
    }
    EXPECT_EQ(destroyed, 2);
    release(kept);
    EXPECT_EQ(destroyed, 3);
}

TEST(AutoreleasePool, WithoutPoolRaisesInsteadOfLeakingSilently) {
    String* string = String::createWithUtf8("x");
    EXPECT_THROW(autorelease(string), ObjCException);
    // The refused autorelease did not take the reference, so the test still owns the string and
    // gives it up here.
    release(string);
}

} // namespace
} // namespace platform::cf
