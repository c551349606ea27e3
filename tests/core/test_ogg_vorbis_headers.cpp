// Ogg Vorbis files whose headers are cut short or damaged are refused before libsndfile, which
// leaks its decoder's setup when it refuses one itself (the sanitizer build reports that leak),
// and whole files still load.
#include "audio/ogg_vorbis_headers.hpp"
#include "audio/sound_loader.hpp"
#include "error.hpp"
#include "file/file_descriptor.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <string>
#include <vector>

namespace {

/// Where each Ogg page of `bytes` starts, up to the first that does not fit.
std::vector<std::size_t> pageStarts(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::size_t> starts;
    std::size_t pos = 0;
    while (pos + 27 <= bytes.size()) {
        starts.push_back(pos);
        pos += 27 + bytes[pos + 26];
        for (std::size_t i = 0; i < bytes[starts.back() + 26]; ++i) {
            pos += bytes[starts.back() + 27 + i];
        }
    }
    return starts;
}

/// The end of the page that completes the third packet (the setup header).
std::size_t headersEnd(const std::vector<std::uint8_t>& bytes,
                       const std::vector<std::size_t>& pages) {
    int packets = 0;
    for (std::size_t page = 0; page + 1 < pages.size(); ++page) {
        for (std::size_t i = 0; i < bytes[pages[page] + 26]; ++i) {
            packets += bytes[pages[page] + 27 + i] < 255 ? 1 : 0;
        }
        if (packets >= 3) {
            return pages[page + 1];
        }
    }
    return bytes.size();
}

/// Recomputes the checksum of the page at `start` (bitwise, as the Ogg format defines it).
void resealPage(std::vector<std::uint8_t>& bytes, std::size_t start) {
    std::size_t length = 27 + bytes[start + 26];
    for (std::size_t i = 0; i < bytes[start + 26]; ++i) {
        length += bytes[start + 27 + i];
    }
    for (std::size_t i = 22; i < 26; ++i) {
        bytes[start + i] = 0;
    }
    std::uint32_t crc = 0;
    for (std::size_t i = start; i < start + length; ++i) {
        crc ^= std::uint32_t{bytes[i]} << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[start + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
}

class OggVorbisHeaders : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string made = dir_.file("made.ogg");
        zelktest::writeWav(made, zelktest::sine(4410, 44100, 1), 44100, 1,
                           SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        whole_ = zelktest::readBytes(made);
        pages_ = pageStarts(whole_);
        // The identification header's page, the comment and setup headers' pages, then sound.
        ASSERT_GE(pages_.size(), 3u);
        ASSERT_LT(headersEnd(whole_, pages_), whole_.size());
    }

    /// Loads `bytes` as an Ogg file; the error text when refused, empty when loaded.
    std::string loadError(const std::vector<std::uint8_t>& bytes) {
        const std::string path = dir_.file("sound.ogg");
        zelktest::writeBytes(path, bytes);
        try {
            zelk::loadWorkingSound(path);
            return {};
        } catch (const zelk::Error& e) {
            EXPECT_EQ(e.kind(), zelk::ErrorKind::Damaged) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
            return e.what();
        }
    }

    /// What the guard says of `bytes` on its own.
    std::string guardSays(const std::vector<std::uint8_t>& bytes) {
        const std::string path = dir_.file("guarded.ogg");
        zelktest::writeBytes(path, bytes);
        const zelk::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        return zelk::damagedOggVorbisHeaders(fd.get(), static_cast<std::int64_t>(bytes.size()));
    }

    zelktest::TempDir dir_;
    std::vector<std::uint8_t> whole_;
    std::vector<std::size_t> pages_;
};

TEST_F(OggVorbisHeaders, WholeFileLoads) {
    EXPECT_EQ(guardSays(whole_), "");
    EXPECT_EQ(loadError(whole_), "");
}

TEST_F(OggVorbisHeaders, FileCutAnywhereInItsHeadersIsRefusedAsDamaged) {
    // From a whole page marker to the last byte before the sound's first page: every length
    // around the page boundaries and inside the page headers, a sample of the rest.
    const std::size_t end = headersEnd(whole_, pages_);
    std::vector<std::size_t> lengths;
    for (std::size_t length = 4; length < end; length += 7) {
        lengths.push_back(length);
    }
    for (const std::size_t page : pages_) {
        for (std::size_t length = page > 4 ? page - 1 : 4; length < std::min(page + 60, end);
             ++length) {
            lengths.push_back(length);
        }
    }
    lengths.push_back(end - 1);
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(length);
        const std::vector<std::uint8_t> cut(whole_.begin(), whole_.begin() + length);
        EXPECT_NE(guardSays(cut), "");
        EXPECT_NE(loadError(cut), "");
    }
}

TEST_F(OggVorbisHeaders, DamagedHeaderPagesAreRefused) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&, const std::vector<std::size_t>&);
        const char* reason;
    };
    const Case cases[] = {
        {"a flipped byte in the comment header's page",
         [](auto& b, const auto& p) { b[p[1] + 40] ^= 0x10; }, "is damaged"},
        {"no beginning-of-stream flag",
         [](auto& b, const auto& p) {
             b[p[0] + 5] &= ~0x02;
             resealPage(b, p[0]);
         },
         "does not hold its identification header alone"},
        {"no channels",
         [](auto& b, const auto& p) {
             b[p[0] + 28 + 11] = 0;
             resealPage(b, p[0]);
         },
         "identification header is invalid"},
        {"a page left out of the sequence",
         [](auto& b, const auto& p) {
             b[p[1] + 18] += 1;
             resealPage(b, p[1]);
         },
         "is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = whole_;
        c.damage(bytes, pages_);
        EXPECT_NE(loadError(bytes).find(c.reason), std::string::npos) << loadError(bytes);
    }
}

} // namespace
