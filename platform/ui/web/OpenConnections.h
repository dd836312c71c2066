#pragma once

#include <functional>
#include <unordered_set>
#include <utility>

namespace platform::ui::web {

// A connection that can be asked to end once what it is answering is answered.
class Drainable {
public:
    virtual ~Drainable() = default;
    virtual void drain() = 0;
};

// The connections that are open, so that a shutdown can drain them. I/O thread only.
class OpenConnections {
public:
    void add(Drainable* connection) { open_.insert(connection); }
    void remove(Drainable* connection) {
        open_.erase(connection);
        if (open_.empty() && whenEmpty_) {
            std::exchange(whenEmpty_, nullptr)();
        }
    }

    // Asks every connection to end; `done` runs once none is left (at once when none is open).
    void drainAll(std::function<void()> done) {
        whenEmpty_ = std::move(done);
        for (Drainable* connection : std::unordered_set(open_)) {
            connection->drain();
        }
        if (open_.empty() && whenEmpty_) {
            std::exchange(whenEmpty_, nullptr)();
        }
    }
    bool draining() const { return static_cast<bool>(whenEmpty_); }

private:
    std::unordered_set<Drainable*> open_;
    std::function<void()> whenEmpty_;
};

} // namespace platform::ui::web
