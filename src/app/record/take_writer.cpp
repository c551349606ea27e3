/*
 * Carries one take from a wanted path to a closed file: open() settles folder and name and creates
 * it, append() hands it the blocks, close() completes or deletes it. Results leave as signals.
 * file_ is null whenever no file is open, and failed_, once set, stays set and makes append() drop
 * what follows.
 */
#include "record/take_writer.hpp"

#include "record/take_place.hpp"

#include <system_error>

namespace zelk::record {

void TakeWriter::open() {
    std::vector<std::filesystem::path> folders{wanted_.parent_path()};
    folders.insert(folders.end(), otherFolders_.begin(), otherFolders_.end());
    const std::filesystem::path folder = chooseTakeFolder(folders);
    wanted_ = folder / wanted_.filename();
    std::error_code failed;
    // An empty folder leaves a bare file name, which needs no directory made.
    if (!folder.empty() && !std::filesystem::is_directory(folder, failed)) {
        std::filesystem::create_directories(folder, failed);
        // create_directories() says nothing when a file already has the folder's name.
        if (!failed && !std::filesystem::is_directory(folder, failed))
            failed = std::make_error_code(std::errc::not_a_directory);
        if (failed) {
            failed_ = true;
            emit openFailed(QString::fromStdString(folder.string()),
                            QString::fromStdString(failed.message()), true);
            return;
        }
    }
    const std::filesystem::path path = freePathLike(wanted_);
    std::string error;
    file_ = TakeWavFile::create(path, format_, error);
    if (!file_) {
        failed_ = true;
        emit openFailed(QString::fromStdString(path.string()), QString::fromStdString(error),
                        false);
        return;
    }
    emit opened(QString::fromStdString(path.string()));
}

void TakeWriter::append(const std::vector<float>& interleaved) {
    if (!file_ || failed_ || interleaved.empty())
        return;
    std::string error;
    // The file counts frames, not samples: 960 floats at 2 channels are 480 frames. The channel
    // count cannot be 0 here, as create() refuses that.
    if (!file_->append(interleaved.data(), interleaved.size() / file_->format().channels, error)) {
        failed_ = true;
        emit writeFailed(QString::fromStdString(error), file_->diskFull());
    }
}

void TakeWriter::close(bool keep) {
    if (!file_) {
        emit closed({});
        return;
    }
    const QString path = QString::fromStdString(file_->path().string());
    if (!keep) {
        file_->discard();
        file_.reset();
        emit closed({});
        return;
    }
    std::string error;
    // After a failed append() the file is still completed, but a second failure is not reported;
    // closed() gives the path either way.
    if (!file_->finish(error) && !failed_)
        emit writeFailed(QString::fromStdString(error), file_->diskFull());
    file_.reset();
    emit closed(path);
}

} // namespace zelk::record
