// The preview window's part in slicing: 分割… opens the dialog for the slot shown, its cuts are
// drawn over the trim view while it is open, and it follows the slot, its edits and the
// zero-crossing toggle as they change.
#include "preview/preview_window.hpp"
#include "preview/slice_dialog.hpp"
#include "preview/slice_marks.hpp"
#include "preview/slice_texts.hpp"
#include "preview/trim_view.hpp"
#include "relabel.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk::app {

void PreviewWindow::createSlicing() {
    labelled(sliceButton_, texts::kTipSliceOpen, LabelPart::ToolTip);
    sliceButton_->setEnabled(false);
    auto* line = new QHBoxLayout;
    line->addWidget(sliceButton_);
    line->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(line);

    sliceMarks_ = new SliceMarks(trimView_);
    sliceDialog_ = new SliceDialog(this);
    connect(sliceButton_, &QPushButton::clicked, this, [this] {
        offerSlicing();
        sliceDialog_->show();
        sliceDialog_->raise();
        sliceMarks_->setBoundaries(sliceDialog_->boundaries());
    });
    connect(sliceDialog_, &SliceDialog::boundariesChanged, this,
            [this](const std::vector<std::int64_t>& boundaries) {
                sliceMarks_->setBoundaries(sliceDialog_->isVisible() ? boundaries
                                                                     : std::vector<std::int64_t>{});
            });
    connect(sliceDialog_, &QDialog::finished, this, [this] { sliceMarks_->setBoundaries({}); });
    connect(sliceDialog_, &SliceDialog::sliceRequested, this, &PreviewWindow::slicesRequested);
    connect(sliceMarks_, &SliceMarks::boundariesEdited, sliceDialog_,
            &SliceDialog::setBoundariesByHand);
    connect(sliceDialog_, &SliceDialog::slicePlayRequested, this,
            &PreviewWindow::slicePlayRequested);
    // A click into a slice chooses it; Space and N in the dialog then play it and the next.
    connect(sliceMarks_, &SliceMarks::sliceChosen, this, [this](std::size_t slice) {
        sliceDialog_->chooseSlice(slice);
        sliceDialog_->activateWindow();
    });
    connect(sliceDialog_, &SliceDialog::sliceChosen, sliceMarks_,
            [this](std::size_t slice) { sliceMarks_->setChosen(slice); });
    // A cut placed by hand lands as a trim handle does.
    sliceMarks_->setSnap([this](std::int64_t frame) {
        return isSnapping() ? shaping::snapToZeroCrossing(trimView_->sound()->samples, frame)
                            : frame;
    });
    connect(snapZero_, &QCheckBox::toggled, this, [this] { offerSlicing(); });
}

void PreviewWindow::offerSlicing() {
    if (sliceDialog_ == nullptr) {
        return; // still being built
    }
    const bool isSliceable = editSlot_ >= 0;
    sliceButton_->setEnabled(isSliceable);
    SliceDialog::Subject subject;
    if (isSliceable) {
        subject.slot = editSlot_;
        subject.edits = shownEdits_;
        subject.uneditedFrames = uneditedFrames_;
        subject.isBankSound = isBankSound_;
        subject.slotsInUse = slotsInUse_;
        subject.isSnapped = snapZero_->isChecked();
        if (trimView_->sound() != nullptr) {
            // The trim view shares the sound it draws; the dialog reads the same one.
            subject.working = trimView_->sharedSound();
        }
    }
    sliceDialog_->setSubject(std::move(subject));
}

void PreviewWindow::setSlotsInUse(int count) {
    if (count != slotsInUse_) {
        slotsInUse_ = count;
        offerSlicing();
    }
}

void PreviewWindow::showSliceRefused(const char* reason) {
    sliceDialog_->showRefused(reason);
    if (reason == nullptr) {
        sliceDialog_->hide();
        sliceMarks_->setBoundaries({});
    }
}

} // namespace zelk::app
