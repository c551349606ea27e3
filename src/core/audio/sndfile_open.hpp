#pragma once

#include <sndfile.h>
#include <string>

namespace zelk {

/// sf_open_virtual, safe to call on several threads at once. libsndfile keeps the reason for
/// a failed open in one variable for the whole process (sf_strerror(nullptr) reads it), so
/// with files opened in parallel one file could be refused with another file's reason. The
/// open and the reading of that reason happen under one lock; once a file is open, its own
/// handle carries its errors. Returns the handle, or nullptr with the reason in `whyNot` and,
/// when `whyNotCode` is given, libsndfile's number for it (SF_ERR_UNRECOGNISED_FORMAT, …).
SNDFILE* openVirtualSoundFile(SF_VIRTUAL_IO& io, int mode, SF_INFO& info, void* user,
                              std::string& whyNot, int* whyNotCode = nullptr);

} // namespace zelk
