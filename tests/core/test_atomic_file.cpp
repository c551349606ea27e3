/*
 * These tests save files into fresh temporary folders, first one at a time and then as a group of
 * eight, and read the folder back afterwards. Each outcome is judged by the bytes on disk and
 * mostly also by the full list of names in the folder, so a leftover temporary file fails the
 * test. Failures are provoked with real file system conditions: missing folders, locked folders,
 * folders in place of files and a low file-size limit. The umask, the working folder and the size
 * limit belong to the whole process, so the tests that change them put them back.
 */
#include "error.hpp"
#include "file/atomic_file.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using zelktest::readBytes;
using zelktest::TempDir;

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

const Bytes kNew = {'M', 'T', 'h', 'd', 0, 1, 2, 3};
const Bytes kOld = {'o', 'l', 'd'};

void writePlain(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Lists one level only, without "." and "..", but includes hidden entries, so a temporary file
// whose name begins with a dot shows up too.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The mask drops the file-type bits of st_mode and keeps the permission, setuid, setgid and sticky
// bits. When stat fails the check is recorded without stopping the test, and the zeroed struct
// makes the result 0.
mode_t permissionsOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Sets the umask for the lifetime of the object. umask() returns the mask it replaces, which is
// what the destructor puts back.
class UmaskScope {
  public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }

  private:
    mode_t old_;
};

/// Runs `save` and expects zelk::Error whose text names `path` and contains `reason`.
template <typename Save>
void expectFailure(Save save, const std::string& path, const std::string& reason) {
    try {
        save();
        // This is reached only when `save` returned normally. An exception of another type is not
        // caught here and fails the test through the framework.
        ADD_FAILURE() << "no error for " << path;
    } catch (const zelk::Error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(reason), std::string::npos) << text;
    }
}

TEST(AtomicFile, NewFileGetsContentAndNormalPermissions) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}}) {
        const UmaskScope scope(mask);
        TempDir dir;
        const std::string path = dir.file("out.mid");
        zelk::saveFileAtomically(path, kNew);
        EXPECT_EQ(readBytes(path), kNew);
        // Mask 022 must give 0644 and mask 027 must give 0640. A temporary file created for its
        // owner alone (0600) and renamed unchanged would fail here.
        EXPECT_EQ(permissionsOf(path), 0666 & ~mask) << "umask " << std::oct << mask;
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.mid"});
    }
}

TEST(AtomicFile, ReplacesExistingFileAndWritesEmptyContent) {
    TempDir dir;
    const std::string path = dir.file("out.mid");
    writePlain(path, kOld);
    zelk::saveFileAtomically(path, kNew);
    EXPECT_EQ(readBytes(path), kNew);
    // Empty content must still replace the file: the result is a file of 0 bytes, neither a
    // deleted one nor the previous eight bytes.
    zelk::saveFileAtomically(path, {});
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.mid"});
}

TEST(AtomicFile, RelativePathLandsInTheWorkingFolder) {
    TempDir dir;
    // The path below has no folder part, so the result depends on the working folder. The old one
    // is put back before the check, which then uses the full path.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    zelk::saveFileAtomically("plain.mid", kNew);
    fs::current_path(before);
    EXPECT_EQ(readBytes(dir.file("plain.mid")), kNew);
}

TEST(AtomicFile, FailuresNameThePathAndLeaveNothingBehind) {
    TempDir dir;
    const std::string existingFile = dir.file("keep.mid");
    writePlain(existingFile, kOld);
    fs::create_directory(dir.file("folder.mid"));

    // The reasons are the system's texts for ENOENT, EISDIR and ENOTDIR. The last case uses a
    // regular file as if it were a folder.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.file("missing/out.mid"), "No such file or directory"},
        {dir.file("folder.mid"), "Is a directory"},
        {existingFile + "/out.mid", "Not a directory"},
    };
    for (const auto& c : cases) {
        expectFailure([&] { zelk::saveFileAtomically(c.path, kNew); }, c.path, c.reason);
    }
    EXPECT_EQ(readBytes(existingFile), kOld);
    EXPECT_TRUE(fs::is_directory(dir.file("folder.mid")));
    // The target folder is checked from the inside as well, because the listing of its parent
    // would not show a file dropped into it.
    EXPECT_TRUE(fs::is_empty(dir.file("folder.mid")));
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"keep.mid", "folder.mid"}));
}

TEST(AtomicFile, UnwritableFolderFails) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    TempDir dir;
    const std::string folder = dir.file("locked");
    fs::create_directory(folder);
    const std::string path = folder + "/out.mid";
    // The old file has to be written before the folder is locked, since creating it needs write
    // permission on the folder.
    writePlain(path, kOld);
    ::chmod(folder.c_str(), 0555);
    // Only the folder is locked; the old file itself stays writable. Overwriting it in place would
    // therefore succeed, and the expected error shows that the save needs a new entry in the
    // folder.
    expectFailure([&] { zelk::saveFileAtomically(path, kNew); }, path, "Permission denied");
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"out.mid"});
}

// A file-size limit stands in for a full disk: the write stops part way, the process must
// survive the signal such a write raises, and the old file must stay whole.
TEST(AtomicFile, WriteStoppedPartWayKeepsOldFile) {
    TempDir dir;
    const std::string path = dir.file("out.mid");
    writePlain(path, kOld);
    const Bytes big(64 * 1024, 0x55);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user may
    // raise the soft one again.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        // The 65,536 bytes cannot fit under the limit of 4,096. Both ways out lift the limit
        // first, because it applies to every file the process writes, a redirected test log
        // included.
        zelk::saveFileAtomically(path, big);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ADD_FAILURE() << "no error past the file-size limit";
    } catch (const zelk::Error& e) {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        const std::string text = e.what();
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("File too large"), std::string::npos) << text;
    }
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.mid"});
}

} // namespace

namespace {

/// Eight small files in `folder`, 00.bin … 07.bin, each holding its own number.
std::vector<zelk::FileToSave> eightFiles(const std::string& folder) {
    std::vector<zelk::FileToSave> files;
    for (std::uint8_t i = 0; i < 8; ++i) {
        // One digit after the "0" is enough for numbers 0 to 7, and the names sort in the order of
        // the vector.
        files.push_back({folder + "/0" + std::to_string(i) + ".bin", Bytes{'n', 'e', 'w', i}});
    }
    return files;
}

TEST(SaveFilesTogether, WritesEveryFileAndNothingElse) {
    for (const auto overwrite : {zelk::Overwrite::Refuse, zelk::Overwrite::Replace}) {
        // Each mode gets its own folder; in a shared one the second pass would find the files of
        // the first.
        TempDir dir;
        const auto files = eightFiles(dir.path());
        zelk::saveFilesTogether(files, overwrite, zelk::Durability::NotSynced);
        std::set<std::string> expected;
        for (const auto& file : files) {
            EXPECT_EQ(readBytes(file.path), file.bytes);
            expected.insert(fs::path(file.path).filename().string());
        }
        EXPECT_EQ(namesIn(dir.path()), expected) << "no temporary file left";
    }
}

// The caller checked that no target was there; a file that appears before the files are moved
// into place must not be replaced, and what was already moved goes again.
TEST(SaveFilesTogether, AFileThatAppearedMeanwhileIsNotReplaced) {
    TempDir dir;
    const auto files = eightFiles(dir.path());
    // Index 4 leaves four files ahead of the collision and three behind it, so both undoing and
    // not starting are covered.
    writePlain(files[4].path, kOld);
    expectFailure(
        [&] {
            zelk::saveFilesTogether(files, zelk::Overwrite::Refuse, zelk::Durability::NotSynced);
        },
        files[4].path, "already exists");
    EXPECT_EQ(readBytes(files[4].path), kOld);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"04.bin"});
}

// With Replace, a failure part way gives every replaced file its old content back. The fifth
// target is a folder, which is never replaced.
TEST(SaveFilesTogether, AFailedReplaceRestoresTheOldFiles) {
    TempDir dir;
    const auto files = eightFiles(dir.path());
    // Files 0, 2 and 3 exist before the failing target and 6 after it, while 1, 5 and 7 do not.
    // Undoing must restore the first kind and remove a newly made 01.bin, as the final listing
    // shows.
    for (int i : {0, 2, 3, 6}) {
        writePlain(files[static_cast<std::size_t>(i)].path, kOld);
    }
    fs::create_directory(files[4].path);
    expectFailure(
        [&] {
            zelk::saveFilesTogether(files, zelk::Overwrite::Replace, zelk::Durability::NotSynced);
        },
        files[4].path, "it is a folder");
    for (int i : {0, 2, 3, 6}) {
        EXPECT_EQ(readBytes(files[static_cast<std::size_t>(i)].path), kOld) << i;
    }
    EXPECT_TRUE(fs::is_directory(files[4].path));
    EXPECT_EQ(namesIn(dir.path()),
              (std::set<std::string>{"00.bin", "02.bin", "03.bin", "04.bin", "06.bin"}));
}

// A write that fails on the fifth file (a file-size limit stands in for a full disk) leaves
// none of the files, and no temporary file, behind.
TEST(SaveFilesTogether, AWriteFailureOnTheFifthFileLeavesNothing) {
    TempDir dir;
    auto files = eightFiles(dir.path());
    // The other seven files hold 4 bytes each and stay under the limit of 4,096, so only this one
    // can fail.
    files[4].bytes.assign(64 * 1024, 0x55);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        zelk::saveFilesTogether(files, zelk::Overwrite::Refuse, zelk::Durability::NotSynced);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ADD_FAILURE() << "no error past the file-size limit";
    } catch (const zelk::Error& e) {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(std::string(e.what()), files[4].path + ": cannot write the file: File too large");
    }
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{});
}

} // namespace
