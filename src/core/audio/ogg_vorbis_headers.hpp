#pragma once

#include <cstdint>
#include <string>

namespace zelk {

/// libsndfile leaks its Vorbis decoder's setup (some KiB each time) when it refuses an Ogg
/// Vorbis file whose headers are cut short or damaged (found by fuzzing), and a list of such
/// files is checked and loaded over and over. So an Ogg file whose first packet is a Vorbis
/// identification header must first show its headers whole: that packet alone on an undamaged
/// first page, with values libvorbis takes, then the comment and setup packets complete in
/// undamaged pages of the same stream, in sequence. Returns why the headers are damaged, or an
/// empty text; any other file is left to libsndfile alone. `fd` is read with positioned reads
/// only; `size` is its length in bytes.
std::string damagedOggVorbisHeaders(int fd, std::int64_t size);

} // namespace zelk
