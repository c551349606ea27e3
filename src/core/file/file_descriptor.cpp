#include "file/file_descriptor.hpp"

#include <cerrno>
#include <unistd.h>

namespace zelk {

int FileDescriptor::close() {
    if (fd_ < 0) {
        return 0;
    }
    // Linux releases the descriptor even when close fails (EINTR included): retrying could
    // close a descriptor another thread has just been given.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

} // namespace zelk
