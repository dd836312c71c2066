#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace platform::ui {

// A two-way connection to a value that lives elsewhere: reading asks its owner, writing tells it.
template <class T>
class Binding {
public:
    Binding(std::function<T()> get, std::function<void(T)> set)
        : get_(std::move(get)), set_(std::move(set)) {}

    // A binding that always reads `value` and ignores writes.
    static Binding constant(T value) {
        auto held = std::make_shared<const T>(std::move(value));
        return Binding([held] { return *held; }, [](T) {});
    }

    T get() const { return get_(); }
    void set(T value) const { set_(std::move(value)); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
};

} // namespace platform::ui
