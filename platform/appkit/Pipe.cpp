/*
 * Owns the two descriptors of a pipe and closes each of them at most once.
 */
#include "platform/appkit/Pipe.h"

#include "platform/foundation/ObjCException.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform::appkit {

Pipe::Pipe() {
    if (pipe2(ends_.data(), O_CLOEXEC) != 0) {
        throw ObjCException("NSInternalInconsistencyException",
                            std::string("cannot create a pipe: ") + std::strerror(errno));
    }
}

Pipe::~Pipe() {
    closeRead();
    closeWrite();
}

void Pipe::closeEnd(int index) {
    if (ends_[index] >= 0) {
        ::close(ends_[index]);
        // Keeps a later close, such as the destructor's, from hitting a descriptor number the
        // system has reused.
        ends_[index] = -1;
    }
}

} // namespace platform::appkit
