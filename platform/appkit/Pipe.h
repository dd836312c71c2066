#pragma once

#include <array>

namespace platform::appkit {

// A pipe whose ends close on exec and on destruction; a child gets an end only through spawn
// actions that duplicate it.
class Pipe {
public:
    // Throws platform::ObjCException when the system has no descriptors left.
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(int index);

    std::array<int, 2> ends_{-1, -1};
};

} // namespace platform::appkit
