/*
 * Opens a libsndfile handle over the caller's callbacks, holding one process-wide mutex until a
 * failed open's text and number are copied out.
 */
#include "audio/sndfile_open.hpp"

#include <mutex>

namespace zelk {

SNDFILE* openVirtualSoundFile(SF_VIRTUAL_IO& io, int mode, SF_INFO& info, void* user,
                              std::string& whyNot, int* whyNotCode) {
    static std::mutex globalErrorLock;
    const std::lock_guard lock(globalErrorLock);
    SNDFILE* file = sf_open_virtual(&io, mode, &info, user);
    // On success both outputs keep their old values.
    if (file == nullptr) {
        whyNot = sf_strerror(nullptr);
        if (whyNotCode != nullptr) {
            *whyNotCode = sf_error(nullptr);
        }
    }
    return file;
}

} // namespace zelk
