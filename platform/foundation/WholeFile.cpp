/*
 * Opens a file, reads it in blocks until the end and returns the collected bytes, with a small
 * owner class closing the descriptor on every way out.
 */
#include "platform/foundation/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::foundation {

namespace {

// Copying is deleted because two owners would close the same descriptor number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& file,
                                         std::error_code& error) {
    const Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor.get() < 0) {
        error.assign(errno, std::generic_category());
        return std::nullopt;
    }
    std::string contents;
    struct stat status {};
    // The size only saves reallocations; the end is found by reading, so a file that reports 0 or
    // grows meanwhile is still read until read returns 0.
    if (::fstat(descriptor.get(), &status) == 0 && status.st_size > 0) {
        contents.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[64 * 1024];
    while (true) {
        const auto count = ::read(descriptor.get(), buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // errno is taken before the return, since closing the descriptor on the way out may
            // change it.
            error.assign(errno, std::generic_category());
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    // Removes an error left in the caller's variable by an earlier call.
    error.clear();
    return contents;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::error_code ignored;
    return readWholeFile(file, ignored);
}

} // namespace platform::foundation
