#pragma once

#include "file/file_descriptor.hpp"

#include <string>

namespace zelk {

/// Opens a user's file for reading, refusing anything but a regular file (a folder, a named
/// pipe, a device, a socket, or a symbolic link to one of them) without ever blocking: opening
/// a named pipe for reading waits for a writer that may never come. The descriptor is
/// close-on-exec and in blocking mode.
///
/// Throws zelk::Error "<path>: <context>: <why>", e.g. "x.wav: cannot be read as a WAV file: it
/// is a named pipe (FIFO), not a regular file".
FileDescriptor openRegularFile(const std::string& path, const std::string& context);

/// Why a file of this st_mode is not one to read ("it is a folder", …); empty for a regular
/// file.
std::string notRegularReason(unsigned mode);

} // namespace zelk
