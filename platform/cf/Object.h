#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace platform::cf {

using TypeID = unsigned long;
using Index = long;

// The reference-counted base of every platform object. A new object starts with one reference that
// belongs to its creator; release() frees it when the last reference goes.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual TypeID typeID() const = 0;
    virtual bool equals(const Object& other) const { return this == &other; }
    virtual std::size_t hash() const;
    // Text for people, as copyDescription() and show() print it.
    virtual std::string description() const;

    void retain() { count_.fetch_add(1, std::memory_order_relaxed); }
    void release();
    Index retainCount() const { return count_.load(std::memory_order_relaxed); }

protected:
    Object() = default;
    virtual ~Object() = default;
    // Objects that live for the whole process never go away, even when over-released.
    virtual void deallocate() { delete this; }
    // "<CFString 0x55d0c0a1b2c0>", the head of every description.
    std::string describeHead() const;

private:
    std::atomic<Index> count_{1};
};

// Type identifiers are handed out once per class and process, never 0 (0 stands for "no object").
TypeID registerType(const char* className);
const char* typeName(TypeID type);

// The names of the platform's free functions over any object.
inline Object* retain(Object* object) {
    object->retain();
    return object;
}
inline void release(Object* object) {
    object->release();
}
bool equal(const Object* a, const Object* b);

} // namespace platform::cf
