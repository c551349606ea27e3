#include "record/take_writer.hpp"

namespace zelk::record {

void TakeWriter::append(const std::vector<float>& interleaved) {
    if (!file_ || failed_ || interleaved.empty())
        return;
    std::string error;
    if (!file_->append(interleaved.data(), interleaved.size() / file_->format().channels, error)) {
        failed_ = true;
        emit writeFailed(QString::fromStdString(error));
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
    if (!file_->finish(error) && !failed_)
        emit writeFailed(QString::fromStdString(error));
    file_.reset();
    emit closed(path);
}

} // namespace zelk::record
