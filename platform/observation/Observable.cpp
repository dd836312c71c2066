/*
 * Records which properties are read while a tracking scope is open and calls back once when one of
 * them is next set. A registrar reports reads to the innermost scope of the thread, and a closing
 * scope passes its list outward. An observation built from such a list enters itself with each
 * registrar still alive; setting a property takes its observers out, retires them and runs their
 * callbacks. Registrars and observations refer to each other weakly, so either may be destroyed
 * first.
 */
#include "platform/observation/Observable.h"

#include <algorithm>
#include <unordered_map>

namespace platform::observation {

// ---- access lists and tracking scopes ----

bool Access::operator==(const Access& other) const {
    // Compares ownership rather than locked pointers, which still tells two registrars apart after
    // both are gone, when locking would give null for each.
    return property == other.property && !registrar.owner_before(other.registrar) &&
           !other.registrar.owner_before(registrar);
}

void AccessList::add(Access access) {
    // A property read many times is listed once, so it is registered once.
    if (std::find(accesses_.begin(), accesses_.end(), access) == accesses_.end()) {
        accesses_.push_back(std::move(access));
    }
}

void AccessList::merge(const AccessList& other) {
    for (const auto& access : other.accesses_) {
        add(access);
    }
}

namespace {
// Innermost open scope of this thread, or null. Reads on other threads are not recorded here.
thread_local TrackingScope* currentScope = nullptr;
} // namespace

// Scopes form a stack through outer_, so they must be destroyed on the same thread in reverse
// order of construction.
TrackingScope::TrackingScope() : outer_(currentScope) {
    currentScope = this;
}

TrackingScope::~TrackingScope() {
    currentScope = outer_;
    if (outer_ != nullptr) {
        // Whatever was read in the inner scope counts as read in the outer one too.
        outer_->accessList_.merge(accessList_);
    }
}

void TrackingScope::untracked(const std::function<void()>& body) {
    auto* saved = currentScope;
    // With no current scope, reads in the body are dropped, and a scope opened inside it has no
    // outer scope to pass its list to. The old scope returns even if the body throws.
    currentScope = nullptr;
    try {
        body();
    } catch (...) {
        currentScope = saved;
        throw;
    }
    currentScope = saved;
}

bool TrackingScope::isOpen() {
    return currentScope != nullptr;
}

void TrackingScope::recordAccess(Access access) {
    if (currentScope != nullptr) {
        currentScope->accessList_.add(std::move(access));
    }
}

// ---- observations ----

struct Observation::State {
    std::mutex mutex;
    std::function<void()> onChange; // empty once fired or cancelled
    std::vector<Access> registrations;
};

struct Registrar::State {
    std::mutex mutex;
    // Weak, so that being registered does not keep an observation alive.
    std::unordered_map<const void*, std::vector<std::weak_ptr<Observation::State>>> observers;

    void add(const void* property, const std::shared_ptr<Observation::State>& observation) {
        std::lock_guard lock(mutex);
        observers[property].push_back(observation);
    }

    void remove(const void* property, const Observation::State* observation) {
        std::lock_guard lock(mutex);
        auto found = observers.find(property);
        if (found == observers.end()) {
            return;
        }
        // Expired entries are swept out along the way. The raw pointer serves only for comparison.
        std::erase_if(found->second, [observation](const auto& weak) {
            auto strong = weak.lock();
            return !strong || strong.get() == observation;
        });
        if (found->second.empty()) {
            observers.erase(found);
        }
    }

    // Moves the whole list out under the lock, so callbacks can run without it. An observer added
    // meanwhile goes into a new list and waits for the next change.
    std::vector<std::weak_ptr<Observation::State>> take(const void* property) {
        std::lock_guard lock(mutex);
        auto found = observers.find(property);
        if (found == observers.end()) {
            return {};
        }
        auto taken = std::move(found->second);
        observers.erase(found);
        return taken;
    }
};

namespace {

// Unregisters the observation everywhere and hands back its callback, at most once.
std::function<void()> retire(const std::shared_ptr<Observation::State>& state) {
    std::function<void()> onChange;
    std::vector<Access> registrations;
    {
        // Held only while the fields are moved out, so this lock and a registrar's are not held
        // together. A second caller finds an empty callback.
        std::lock_guard lock(state->mutex);
        onChange = std::move(state->onChange);
        // A moved-from function has an unspecified value, so it is emptied explicitly.
        state->onChange = nullptr;
        registrations = std::move(state->registrations);
    }
    for (const auto& access : registrations) {
        if (auto registrar = std::static_pointer_cast<Registrar::State>(access.registrar.lock())) {
            registrar->remove(access.property, state.get());
        }
    }
    return onChange;
}

} // namespace

Observation::Observation(const AccessList& accessList, std::function<void()> onChange)
    : state_(std::make_shared<State>()) {
    // Both fields are filled before the first registration, since from then on a change on another
    // thread may retire this state.
    state_->onChange = std::move(onChange);
    state_->registrations = accessList.accesses();
    for (const auto& access : accessList.accesses()) {
        if (auto registrar = std::static_pointer_cast<Registrar::State>(access.registrar.lock())) {
            registrar->add(access.property, state_);
        }
    }
}

Observation::~Observation() {
    cancel();
}

// The source is left without a state, so its destructor cancels nothing.
Observation::Observation(Observation&& other) noexcept : state_(std::move(other.state_)) {}

Observation& Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        // Unregisters the observation being replaced; the check for self-assignment keeps it from
        // cancelling itself.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void Observation::cancel() {
    if (state_) {
        // The returned callback is dropped without being called. One that a change has already
        // taken out can still run.
        retire(state_);
        state_.reset();
    }
}

// False after firing, cancelling or moving from, and also if the callback given was empty.
bool Observation::isActive() const {
    if (!state_) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    return static_cast<bool>(state_->onChange);
}

// ---- registrar ----

Registrar::Registrar() : state_(std::make_shared<State>()) {}

Registrar::~Registrar() = default;

void Registrar::access(const void* property) const {
    // Reads outside any scope are the common case; they must not pay for a weak reference.
    if (TrackingScope::isOpen()) {
        TrackingScope::recordAccess(Access{state_, property});
    }
}

void Registrar::didSet(const void* property) {
    for (const auto& weak : state_->take(property)) {
        if (auto observation = weak.lock()) {
            // Whoever retires the state first gets the callback, so an observation of two
            // properties fires once even if both are set. No lock is held during the call, which
            // lets it set or observe the same property.
            if (auto onChange = retire(observation)) {
                onChange();
            }
        }
    }
}

} // namespace platform::observation
