/*
 * Implements the shared behaviour of objects: the last release, identity hashing, the description
 * head and the equality test. It also holds the process-wide list of type names, which a mutex
 * guards for both registration and lookup.
 */
#include "platform/cf/Object.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace platform::cf {
namespace {

struct TypeRegistry {
    std::mutex lock;
    std::deque<std::string> names; // index + 1 is the type identifier
};

TypeRegistry& registry() {
    static auto* types = new TypeRegistry; // outlives every static object that asks for its type
    return *types;
}

} // namespace

void Object::release() {
    // fetch_sub returns the count before the decrement, so 1 marks the last reference. The
    // acquire-release order makes other threads' earlier writes to the object visible before it is
    // destroyed.
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        deallocate();
    }
}

std::size_t Object::hash() const {
    return std::hash<const void*>{}(this);
}

std::string Object::describeHead() const {
    char address[32];
    std::snprintf(address, sizeof address, " %p>", static_cast<const void*>(this));
    return std::string("<") + typeName(typeID()) + address;
}

std::string Object::description() const {
    return describeHead();
}

TypeID registerType(const char* className) {
    auto& types = registry();
    std::lock_guard guard(types.lock);
    types.names.emplace_back(className);
    return types.names.size();
}

const char* typeName(TypeID type) {
    auto& types = registry();
    std::lock_guard guard(types.lock);
    if (type == 0 || type > types.names.size()) {
        return "CFType";
    }
    // The pointer stays valid after the lock is gone, since appending to a deque does not move its
    // existing elements.
    return types.names[type - 1].c_str();
}

bool equal(const Object* a, const Object* b) {
    if (a == b) {
        return true;
    }
    // The types must match before equals() runs, because the overrides cast the other object
    // without checking it.
    return a && b && a->typeID() == b->typeID() && a->equals(*b);
}

} // namespace platform::cf
