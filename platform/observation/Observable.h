#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::observation {

class Registrar;

// One property of one observable object, as recorded while a tracking scope runs.
struct Access {
    std::weak_ptr<void> registrar; // the registrar's shared state; expired once the object is gone
    const void* property = nullptr;

    bool operator==(const Access& other) const;
};

// The properties read while a tracking scope was open, each once.
class AccessList {
public:
    void add(Access access);
    void merge(const AccessList& other);
    const std::vector<Access>& accesses() const { return accesses_; }
    bool empty() const { return accesses_.empty(); }

private:
    std::vector<Access> accesses_;
};

// While alive, records every observable property read on this thread. Scopes nest: when an inner
// scope ends, what it read is also counted as read by the outer one (derived values compose).
class TrackingScope {
public:
    TrackingScope();
    ~TrackingScope();
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;

    const AccessList& accessList() const { return accessList_; }

    // Reads inside `body` are not recorded by any open scope (for work done on another's behalf).
    static void untracked(const std::function<void()>& body);

private:
    friend class Registrar;
    static bool isOpen();
    static void recordAccess(Access access);

    AccessList accessList_;
    TrackingScope* outer_;
};

// A one-shot subscription: `onChange` runs after the first write to any property of the list, and
// never again. Destroying the Observation cancels it.
class Observation {
public:
    Observation() = default;
    Observation(const AccessList& accessList, std::function<void()> onChange);
    ~Observation();
    Observation(Observation&& other) noexcept;
    Observation& operator=(Observation&& other) noexcept;
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;

    void cancel();
    bool isActive() const;

    struct State; // shared with the registrars that hold it

private:
    std::shared_ptr<State> state_;
};

// Runs `apply` in a tracking scope and subscribes `onChange` to what it read (Swift's
// withObservationTracking). Keep the returned Observation alive for as long as you want the call.
template <class Apply>
Observation withObservationTracking(Apply&& apply, std::function<void()> onChange) {
    AccessList accessList;
    {
        TrackingScope scope;
        std::forward<Apply>(apply)();
        accessList = scope.accessList();
    }
    return Observation(accessList, std::move(onChange));
}

// One per observable object: maps each property to the observations that read it. Thread-safe;
// observers are called outside the lock, on the writing thread.
class Registrar {
public:
    Registrar();
    ~Registrar();
    Registrar(const Registrar&) = delete;
    Registrar& operator=(const Registrar&) = delete;

    void access(const void* property) const;
    void didSet(const void* property);

    struct State;

private:
    std::shared_ptr<State> state_;
};

// A stored property of an observable object. Reading registers the property with the open
// tracking scope; every write notifies exactly the observers of this property.
template <class T>
class Property {
public:
    Property(Registrar& registrar, T initial = T{})
        : registrar_(registrar), value_(std::move(initial)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const T& get() const {
        registrar_.access(this);
        return value_;
    }
    operator const T&() const { return get(); }

    void set(T value) {
        value_ = std::move(value);
        ++version_;
        registrar_.didSet(this);
    }
    Property& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    // Changes the value in place (a container, say) and notifies once.
    template <class Mutate>
    void modify(Mutate&& mutate) {
        std::forward<Mutate>(mutate)(value_);
        ++version_;
        registrar_.didSet(this);
    }

    // The value without registering a read (for the object's own bookkeeping).
    const T& peek() const { return value_; }
    // Grows with every write, so that the object can cache what it derives from the value.
    uint64_t version() const { return version_; }

private:
    Registrar& registrar_;
    T value_;
    uint64_t version_ = 0;
};

} // namespace platform::observation
