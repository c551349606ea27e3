// What a new user stumbled over: texts cut off at the default size, controls and focus that
// vanish on the dark background, text under 4.5:1, a list that does not show what changed or
// scrolls sideways on a click, dialogs that always start in the working folder, an export that
// does not say where it wrote.
#include "counter_texts.hpp"
#include "file_dialogs.hpp"
#include "jobs/job_service.hpp"
#include "list/relink_controller.hpp"
#include "list/relink_texts.hpp"
#include "menu_bar.hpp"
#include "offscreen_test_main.hpp"
#include "preview/preview_controller.hpp"
#include "preview/preview_texts.hpp"
#include "preview/preview_window.hpp"
#include "project/project_texts.hpp"
#include "project/unsaved_question.hpp"
#include "send/send_dialog.hpp"
#include "send/send_texts.hpp"
#include "shaping/batch_edit_dialog.hpp"
#include "shaping/batch_edit_texts.hpp"
#include "ui_language.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"
#include "window_texts.hpp"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

using zelktest::WindowHarness;

namespace {

// Turns a colour into one brightness figure from 0 for black to 1 for white. Each channel is first
// made linear, by a plain division near black and a power curve above it, and green weighs most.
// The window's grey 0x1f is 0.122 as a fraction, which the curve brings down to about 0.014.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

/// The contrast ratio of two colours, 1 … 21.
double contrast(const QColor& a, const QColor& b) {
    // The brighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps the division defined for black: white on black gives 1.05 / 0.05 = 21, and two equal
    // colours give 1.
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The highest contrast against `back` of any pixel of `image` inside `area`.
double strongestAgainst(const QImage& image, const QRect& area, const QColor& back) {
    // The search starts at the lowest ratio there is, so an empty area, or one in a single colour
    // equal to `back`, returns 1.0 and fails each threshold used here. One strong pixel is enough,
    // which lets the soft edges of drawn letters be ignored. The area must lie inside the image
    // and be given in the image's own pixels.
    double best = 1.0;
    // QRect's bottom() and right() name the last row and column inside the rectangle, hence the
    // `<=` in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            best = std::max(best, contrast(image.pixelColor(x, y), back));
        }
    }
    return best;
}

// The background the window and its dialogs are held to. Its luminance is about 0.014, so 4.5:1
// against it takes a luminance of about 0.237, a grey near 0x86, and 3:1 takes about 0.141, a grey
// near 0x69.
const QColor kBack(0x1f, 0x1f, 0x1f);

/// The window grows by its menu bar's height; the specified window below it keeps its size.
int menuBarHeight(WindowHarness& h) {
    // Added to the 400 in the size checks, so a change of font or style that alters the bar's
    // height does not fail them.
    return h->root->findChild<QMenuBar*>(QStringLiteral("menubar"))->height();
}

/// The colour most pixels of `image` have: a control's face or background.
QColor commonest(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    // On a tie the first entry in the map's order wins, which is the smaller QRgb value, so the
    // answer is the same on each run.
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // An image without pixels gives an invalid colour rather than reading past the end of the map.
    return most == counts.end() ? QColor() : QColor::fromRgb(most->first);
}

/// The visible texts under `root` that do not fit their widget: labels (a wrapped one in its
/// height), buttons and check boxes, combo boxes, number fields and group boxes' titles.
QStringList cutOffTexts(QWidget* root) {
    // Gathers one line for each text that does not fit instead of stopping at the first, so that a
    // failing test names them all. An empty list means all the texts looked at fit. The widgets
    // must be on screen and laid out before the call, because their present sizes are compared.
    QStringList cut;
    // Being too small in either direction counts as cut off. A label with the text "Ready" that
    // needs 60x16 and has 50x16 is reported as its object name followed by "Ready": needs 60x16,
    // has 50x16.
    const auto check = [&cut](QWidget* widget, QSize needed, const QString& text) {
        if (needed.width() > widget->width() || needed.height() > widget->height()) {
            cut << widget->objectName() + QStringLiteral(" \"") + text +
                       QStringLiteral("\": needs ") + QString::number(needed.width()) + 'x' +
                       QString::number(needed.height()) + QStringLiteral(", has ") +
                       QString::number(widget->width()) + 'x' + QString::number(widget->height());
        }
    };
    // The search goes down through all levels, so the controls inside a group box are checked on
    // their own as well as the box. `root` itself is not among them.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Hidden widgets, such as those of a window not yet open, may not have been laid out, so
        // their sizes would say nothing.
        if (!widget->isVisible()) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A wrapped label can always break its lines, so its needed width is given as 0 and
            // only the height at its present width counts. An unwrapped one must have the larger
            // of its two hints in each direction.
            const QSize needed = label->wordWrap()
                                     ? QSize(0, label->heightForWidth(label->width()))
                                     : label->minimumSizeHint().expandedTo(label->sizeHint());
            check(label, needed, label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            check(button, button->sizeHint(), button->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            check(combo, combo->minimumSizeHint(), combo->currentText());
        } else if (auto* number = qobject_cast<QAbstractSpinBox*>(widget)) {
            check(number, number->minimumSizeHint(), number->text());
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            // The width needed is the title's alone, since the contents of the box are checked as
            // widgets of their own. The height comes from the hint, which takes in the contents
            // too.
            check(frame,
                  QSize(frame->fontMetrics().horizontalAdvance(frame->title()),
                        frame->sizeHint().height()),
                  frame->title());
        }
    }
    return cut;
}

/// Every text the main window's status line may show, with figures of the widest kind.
QStringList statusTexts() {
    namespace t = zelk::app::texts;
    const QString path = QStringLiteral("/home/user/Music/drums/kick.wav");
    QStringList all;
    // These go in just as translated, with nothing filled in. A status text added to the program
    // is measured only once it is listed here, or in the second list if it holds figures.
    for (const char* text : {t::kStatusUnsupported,    t::kStatusTooMany,
                             t::kStatusTooLong,        t::kStatusFileTooLong,
                             t::kStatusAdded,          t::kStatusExported,
                             t::kStatusExporting,      t::kStatusReading,
                             t::kStatusExportFailed,   t::kStatusDropFailed,
                             t::kStatusActionFailed,   t::kStatusDeleted,
                             t::kStatusDeletedAll,     t::kStatusMoved,
                             t::kStatusTrimmedSilence, t::kStatusFindingSilence,
                             t::kStatusEditsReset,     t::kStatusRelinking,
                             t::kStatusProjectReading, t::kStatusNoSoundAboveThreshold}) {
        all << t::translated(text);
    }
    // Matches a percent sign and one digit. Each place marker becomes "32", so a text such as "%1
    // of %2" is measured as "32 of 32".
    static const QRegularExpression figure(QStringLiteral("%[0-9]"));
    for (const char* text :
         {t::kStatusReadingCount, t::kStatusMissingSounds, t::kStatusUndone, t::kStatusRedone,
          t::kStatusEdited, t::kStatusSoundsFound, t::kStatusTrimmedSilenceSomeWhole,
          t::kStatusRelinked, t::kStatusProjectOpenedMissing, t::kStatusBatchApplied,
          t::kStatusBatchNothing}) {
        all << t::translated(text).replace(figure, QStringLiteral("32"));
    }
    // The refusal carries its reason inside it, so both parts are translated before they are
    // joined and the full width is measured.
    all << t::translated(t::kStatusRelinkRefused).arg(t::translated(t::kRelinkShorterThanTrim));
    return all;
}

} // namespace

// Qt Test runs the private slots one after another, except that a slot ending in _data supplies
// the rows for the slot it is named after. The class has no fields, so the tests hand nothing on
// through it. The interface language is set outside the class, and a test that switches it has to
// put it back.
class LookTest : public QObject {
    Q_OBJECT

  private slots:
    void everyTextIsWholeAtTheDefaultSize();
    void everyEnglishTextIsWholeAtTheDefaultSize();
    void textReadsAtFourAndAHalfToOne();
    void uncheckedBoxesAndTheFocusAreVisible();
    void changedRowsScrollIntoView();
    void selectingNeverScrollsSideways();
    void dialogsStartInTheFolderUsedLast();
    void theSendDialogTakesTheDarkLook();
    void theMenuBarAndTheAboutBoxReadWhole_data();
    void theMenuBarAndTheAboutBoxReadWhole();
    void everyOtherDialogTakesTheDarkLook();
};

void LookTest::everyTextIsWholeAtTheDefaultSize() {
    WindowHarness h;
    // Fixes the size the rest of the test relies on: a larger default window would let longer
    // texts pass.
    QCOMPARE(h->root->size(), QSize(900, 400 + menuBarHeight(h)));
    for (QLabel* label : h->root->findChildren<QLabel*>()) {
        if (!label->isVisible()) {
            continue;
        }
        const QSize needed = label->sizeHint();
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(label->objectName() + ": needs " + QString::number(needed.width()) +
                            "x" + QString::number(needed.height()) + ", has " +
                            QString::number(label->width()) + "x" +
                            QString::number(label->height())));
    }
    for (QAbstractButton* button : h->root->findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) {
            continue; // a window of its own, not open at start
        }
        const QSize needed = button->sizeHint();
        QVERIFY2(needed.width() <= button->width() && needed.height() <= button->height(),
                 qPrintable(button->objectName()));
    }
    // A title must be strictly narrower than its frame, and the frame at least as high as its
    // contents ask for.
    for (QGroupBox* frame : {h->l_frame_exp, h->l_frame_chk}) {
        QVERIFY(frame->fontMetrics().horizontalAdvance(frame->title()) < frame->width());
        QVERIFY(frame->sizeHint().height() <= frame->height());
    }
    // The longest status text too.
    h->message_label->setText(
        QStringLiteral("何らかの理由でMIDIファイルを出力できません。再度試して下さい。"));
    // No events run between setting the text and this line, so the label still has the width the
    // layout gave it earlier, while the hint already follows the new text. The same holds for the
    // texts tried one by one in the English test.
    QVERIFY(h->message_label->sizeHint().width() <= h->message_label->width());
    // The refusal that names every format this build reads.
    h->message_label->setText(zelktest::kUnsupported);
    QVERIFY2(h->message_label->sizeHint().width() <= h->message_label->width(),
             qPrintable(QString::number(h->message_label->sizeHint().width())));
}

// The English texts are longer than the Japanese ones they stand for: each still fits at the
// window's default size, as do the preview's fields and the send dialog's.
void LookTest::everyEnglishTextIsWholeAtTheDefaultSize() {
    zelk::app::applyUiLanguage(zelk::app::UiLanguageChoice::English);
    // Runs on each way out, also when a failed check returns early, so that later tests do not
    // start in English. It is declared before the harness and therefore acts after the window is
    // gone.
    const auto japaneseAgain =
        qScopeGuard([] { zelk::app::applyUiLanguage(zelk::app::UiLanguageChoice::Automatic); });
    WindowHarness h;
    QCOMPARE(h->root->size(), QSize(900, 400 + menuBarHeight(h)));
    // Shows that English is really in use. Without this the checks below could pass on the shorter
    // Japanese texts.
    QVERIFY(h->chkbox_isApplyGain->text().startsWith(QLatin1String("Lower")));
    QStringList cut = cutOffTexts(h->root);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    // The headings, each in its column.
    QHeaderView* header = h->tv->header();
    // A heading is drawn with a margin on both sides: with a margin of 4, one 60 wide needs a
    // column of 68.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < header->count(); ++column) {
        const QString heading = h->tv->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(header->fontMetrics().horizontalAdvance(heading) + margins <=
                     header->sectionSize(column),
                 qPrintable(heading));
    }
    // The counters at their widest, and every status text.
    h.dropSines({24000, 48000, 36000});
    cut = cutOffTexts(h->root);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    // The widest texts are put straight on the labels, so the list need not hold that many sounds.
    // The pair type is written out because a braced list in a loop must have elements of one type.
    for (const auto& [counter, widest] :
         {std::pair<QLabel*, QString>{h->rest_sec_label, zelk::app::timeCounterText(49 * 24000)},
          std::pair<QLabel*, QString>{h->file_num_label, zelk::app::fileCounterText(32)}}) {
        counter->setText(widest);
        QVERIFY2(counter->sizeHint().width() <= counter->width(), qPrintable(widest));
    }
    for (const QString& status : statusTexts()) {
        h->message_label->setText(status);
        QVERIFY2(h->message_label->sizeHint().width() <= h->message_label->width(),
                 qPrintable(status));
    }

    // The preview on a slot with every field in use, at its default size.
    h.clickRow(0);
    h.window().preview().openPreview();
    zelk::app::PreviewWindow& preview = h.window().preview().previewWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.size(), QSize(760, 720));
    // The preview does its work in the background. Both conditions are waited for, so that the
    // figures are in place before anything is measured.
    QTRY_VERIFY(!h.window().preview().isWorking() &&
                !preview.findChild<QLabel*>("preview_figures_label")->text().isEmpty());
    // Brings up the refusal text, so that it is measured along with the fields.
    preview.showEditRefused(zelk::app::texts::kStatusTooLong);
    cut = cutOffTexts(&preview);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    // A bank's sound: its note under the figures, whole at the default size.
    auto* gainNote = preview.findChild<QLabel*>("preview_gain_label");
    gainNote->setText(zelk::app::texts::translated(zelk::app::texts::kPreviewUnchanged));
    // The new note changes the layout only when events are handled, so the check is repeated until
    // it passes or time runs out.
    QTRY_VERIFY2(cutOffTexts(&preview).isEmpty(), qPrintable(cutOffTexts(&preview).join('\n')));
    // With no slot, the fields keep the width they have with a value.
    QList<int> widths;
    // The list of fields is kept, not searched for again, so that `widths` and `fields` go on
    // matching by index.
    const QList<QAbstractSpinBox*> fields = preview.findChildren<QAbstractSpinBox*>();
    for (QAbstractSpinBox* field : fields) {
        widths << field->width();
    }
    preview.showNothing();
    // Lets the layout requests still waiting be handled. Without it the widths read next could be
    // the old ones, and the check would prove nothing.
    QTest::qWait(0);
    for (qsizetype k = 0; k < fields.size(); ++k) {
        QVERIFY2(fields[k]->width() >= widths[k], qPrintable(fields[k]->objectName()));
    }

    // The send dialog, ready to send, at the size it opens with.
    std::ostringstream diag;
    // The dialog gets a ready-made bank of 4096 zero bytes and a list with one port, so it can
    // become ready to send without real MIDI hardware.
    const auto bank = [] {
        return zelk::app::BankJob(
            [](std::ostream&) { return std::vector<std::uint8_t>(4096, 0x00); });
    };
    const auto onePort = [] {
        zelk::midiout::PortList list;
        list.ports.push_back({0, "ZelkSynth mini MIDI 1", zelk::midiout::Api::Alsa});
        return list;
    };
    // It works with the window's own job service. Being declared after the harness, it is
    // destroyed first, while that service still exists.
    zelk::app::SendDialog dialog(h.window().jobs(), bank, nullptr, diag, onePort);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(dialog.isReady());
    cut = cutOffTexts(&dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

void LookTest::textReadsAtFourAndAHalfToOne() {
    WindowHarness h;
    zelktest::writeSineWav(h.dir.file("b.wav"), 2400);
    h.dropFiles({h.dir.file("b.wav")});
    // The export button under the pointer.
    QTest::mouseMove(h->save_button, h->save_button->rect().center());
    QTRY_VERIFY(h->save_button->underMouse());
    const QImage hovered = h->save_button->grab().toImage();
    // A point near the corner stands for the button's face. The area searched for text is drawn in
    // by 8 pixels on each side, so that the frame cannot pass for readable text.
    const QColor hoverBack = hovered.pixelColor(6, 6);
    // Against 0x55, with a luminance of about 0.091, text needs about 0.584 to reach 4.5:1. White
    // reaches about 7.5:1.
    QCOMPARE(hoverBack, QColor(0x55, 0x55, 0x55));
    QVERIFY(strongestAgainst(hovered, hovered.rect().adjusted(8, 8, -8, -8), hoverBack) >= 4.5);
    // The pointer must leave before the second picture, or the hover look would be measured twice.
    QTest::mouseMove(h->title_label);
    QTRY_VERIFY(!h->save_button->underMouse());
    const QImage plain = h->save_button->grab().toImage();
    QVERIFY(strongestAgainst(plain, plain.rect().adjusted(8, 8, -8, -8), plain.pixelColor(6, 6)) >=
            4.5);
    // A selected row.
    h.clickRow(0);
    const QImage list = h->tv->viewport()->grab().toImage();
    const QRect row = h->tv->visualRect(h->tv->model()->index(0, 2));
    // Taken close to the cell's right edge, where the text is not expected to reach. The cell's
    // rectangle is in viewport coordinates, which are also those of the picture.
    const QColor rowBack = list.pixelColor(row.right() - 2, row.center().y());
    // A selected row must differ from the window's background. If the click had not selected it,
    // the next check would measure an ordinary row.
    QVERIFY(rowBack != kBack);
    QVERIFY2(strongestAgainst(list, row, rowBack) >= 4.5, qPrintable(rowBack.name()));
    // Labels, check boxes and headings: their colours.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{h->title_label, h->topcomment_label, h->rest_sec_label,
                                         h->message_label, h->chkbox_isOutReset}) {
        const QImage shot = widget->grab().toImage();
        QVERIFY2(strongestAgainst(shot, shot.rect(), kBack) >= 4.5,
                 qPrintable(widget->objectName()));
    }
}

void LookTest::uncheckedBoxesAndTheFocusAreVisible() {
    WindowHarness h;
    QCheckBox* box = h->chkbox_isApplyGain;
    box->setChecked(false);
    // The style is asked where it draws the box itself, so that the text beside it cannot satisfy
    // the check for the frame.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QImage unchecked = box->grab().toImage();
    // A frame that stands out from the background as a control must (3:1).
    QVERIFY(strongestAgainst(unchecked, indicator, kBack) >= 3.0);

    // Focus goes to another control first, so that the first picture surely shows the box without
    // it.
    h->chkbox_isOutReset->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    const QImage withoutFocus = box->grab().toImage();
    // Given as if by the Tab key, the way a keyboard user gets here, because a style may show
    // focus by its reason.
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    const QImage withFocus = box->grab().toImage();
    // Counts just the pixels that focus changes, so the frame and the text, which are bright
    // anyway, do not help. If focus changes nothing, the value stays 1.0 and the check fails.
    double strongestChange = 1.0;
    for (int y = 0; y < withFocus.height(); ++y) {
        for (int x = 0; x < withFocus.width(); ++x) {
            if (withFocus.pixelColor(x, y) != withoutFocus.pixelColor(x, y)) {
                strongestChange =
                    std::max(strongestChange, contrast(withFocus.pixelColor(x, y), kBack));
            }
        }
    }
    QVERIFY2(strongestChange >= 3.0, qPrintable(QString::number(strongestChange)));
}

void LookTest::changedRowsScrollIntoView() {
    WindowHarness h;
    std::vector<std::string> many;
    for (int k = 0; k < 32; ++k) {
        many.push_back(h.dir.file(QString::asprintf("s%d.wav", k).toStdString()));
        zelktest::writeSineWav(many.back(), 240);
    }
    h.dropFiles(many);
    // Leaves the list at its far end before it is emptied. A list that kept this position could
    // hide the first of the new rows.
    h->tv->scrollToBottom();
    // The entry is picked by its place in the menu, so a new entry above it would make this
    // trigger a different action.
    h->rmenu->actions()[1]->trigger(); // 全て削除
    h.dropFiles({many[0], many[1], many[2], many[3]});
    const QRect shown = h->tv->viewport()->rect();
    for (int row = 0; row < 4; ++row) {
        // The whole cell must be in view, not just a part of it. A row that does not exist has an
        // empty rectangle, which is not contained, so this also proves that four rows are there.
        QVERIFY2(shown.contains(h->tv->visualRect(h->tv->model()->index(row, 0))),
                 qPrintable(QString::number(row)));
    }
}

void LookTest::selectingNeverScrollsSideways() {
    WindowHarness h;
    // The long name makes the path column wider than the list, and dropping the same file three
    // times gives three rows to move between.
    const std::string path = h.dir.file(std::string(150, 'x') + ".wav");
    zelktest::writeSineWav(path, 240);
    h.dropFiles({path, path, path});
    // Without a column too wide for the view there would be nothing to scroll, and the checks
    // below would pass for no reason.
    QVERIFY(h->tv->header()->sectionSize(2) > h->tv->viewport()->width());
    QCOMPARE(h->h_scr->value(), 0);
    const QRect pathCell = h->tv->visualRect(h->tv->model()->index(1, 2));
    // Clicks near the right edge, on a path cell that reaches beyond it. This is where a view that
    // brings the clicked cell fully into sight would jump sideways.
    QTest::mouseClick(h->tv->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->tv->viewport()->width() - 20, pathCell.center().y()));
    QVERIFY(h->tv->selectionModel()->isRowSelected(1));
    QCOMPARE(h->h_scr->value(), 0);
    QTest::keyClick(h->tv, Qt::Key_Down);
    QTest::keyClick(h->tv, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(h->h_scr->value(), 0);
    // The bar below the list still scrolls sideways when the user asks.
    h->h_scr->setValue(200);
    QTest::keyClick(h->tv, Qt::Key_Down);
    QCOMPARE(h->h_scr->value(), 200);
}

void LookTest::dialogsStartInTheFolderUsedLast() {
    // A folder apart from the harness's own, so that the place written to cannot be mistaken for
    // the place the sound came from.
    zelktest::TempDir out;
    const QString outFolder = QString::fromStdString(out.path());
    WindowHarness h;
    // Nothing used yet and no sound: the dialog starts in the home folder.
    QTest::keyClick(h->tv, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(h.dialogStartFolder, QDir::homePath());
    std::filesystem::create_directories(h.dir.file("in"));
    const std::string wav = h.dir.file("in/a.wav");
    zelktest::writeSineWav(wav, 2400);
    h.dropFiles({wav});
    const std::string written = out.file("bank.mid");
    h.saveAnswer = QString::fromStdString(written);
    // The start folder is noted when the dialog opens, before this export has written anything.
    // That is why the sound's folder is still expected here and the export's folder only from the
    // next dialog on.
    QVERIFY(h.exportAndWait());
    // Still nothing used: the first sound's folder.
    QCOMPARE(h.dialogStartFolder, QString::fromStdString(h.dir.file("in")));
    QCOMPARE(h->message_label->toolTip(), QStringLiteral("出力先: ") + h.saveAnswer.value());
    // Then the folder used last, for both dialogs, and in the next run too.
    h.saveAnswer.reset();
    QVERIFY(h.exportAndWait());
    QCOMPARE(h.dialogStartFolder, outFolder);
    QTest::keyClick(h->tv, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(h.dialogStartFolder, outFolder);
    QCOMPARE(zelk::app::lastFolder(), outFolder);
}

// The send dialog opens from the dark window: it is dark too, and its texts read as the
// window's do.
void LookTest::theSendDialogTakesTheDarkLook() {
    std::ostringstream diag;
    const auto noBank = [] {
        return zelk::app::BankJob([](std::ostream&) { return std::vector<std::uint8_t>(); });
    };
    zelk::app::JobService jobs(diag, nullptr);
    // The dialog is given no main window here, so its dark colours cannot come from a parent. An
    // empty bank and an empty port list are enough, because only its look is tested.
    zelk::app::SendDialog dialog(jobs, noBank, nullptr, diag,
                                 [] { return zelk::midiout::PortList{}; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    // A point this close to the corner lies in the margin, where the bare background shows.
    QCOMPARE(shot.pixelColor(2, 2), kBack);
    QList<QWidget*> controls;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (widget->isVisible() && (qobject_cast<QLabel*>(widget) != nullptr ||
                                    qobject_cast<QPushButton*>(widget) != nullptr ||
                                    qobject_cast<QComboBox*>(widget) != nullptr)) {
            controls << widget;
        }
    }
    // Keeps the loop below from passing on a list that is empty or nearly so.
    QVERIFY(controls.size() >= 4);
    for (QWidget* widget : controls) {
        const QImage image = widget->grab().toImage();
        const QColor back = commonest(image);
        // Controls may have a face of their own, so this asks for a dark colour and not for the
        // window's exact one. The limit of 0.1 lets greys through up to about 0x58.
        QVERIFY2(luminance(back) < 0.1, qPrintable(widget->objectName() + " " + back.name()));
        // A disabled control must be dark as well, but its dimmed text need not reach 4.5:1.
        if (!widget->isEnabled()) {
            continue;
        }
        // A label without text has nothing to read, so low contrast is accepted there and nowhere
        // else.
        QVERIFY2(strongestAgainst(image, image.rect(), back) >= 4.5 ||
                     (qobject_cast<QLabel*>(widget) != nullptr &&
                      qobject_cast<QLabel*>(widget)->text().isEmpty()),
                 qPrintable(widget->objectName()));
    }
}

void LookTest::theMenuBarAndTheAboutBoxReadWhole_data() {
    // The column name must be the same as the variable fetched in the test, which runs once for
    // each row.
    QTest::addColumn<bool>("english");
    QTest::newRow("Japanese") << false;
    QTest::newRow("English") << true;
}

// The bar's titles and every entry, at the window's default size, in both languages; the bar
// dark as the window, its titles readable; the about box whole.
void LookTest::theMenuBarAndTheAboutBoxReadWhole() {
    QFETCH(bool, english);
    if (english) {
        zelk::app::applyUiLanguage(zelk::app::UiLanguageChoice::English);
    }
    const auto japaneseAgain =
        qScopeGuard([] { zelk::app::applyUiLanguage(zelk::app::UiLanguageChoice::Automatic); });
    WindowHarness h;
    auto* bar = h->root->findChild<QMenuBar*>(QStringLiteral("menubar"));
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->width(), h->root->width());
    const QList<QAction*> titles = bar->actions();
    // The number of menus is fixed here, so adding or removing one means changing this figure as
    // well.
    QCOMPARE(titles.size(), 5);
    for (QAction* title : titles) {
        const QRect place = bar->actionGeometry(title);
        QVERIFY2(place.right() < bar->width(), qPrintable(title->text()));
        // The ampersand marks the shortcut letter and is not drawn as a character, so it is taken
        // out of the copy that is measured.
        QVERIFY2(bar->fontMetrics().horizontalAdvance(title->text().remove('&')) < place.width(),
                 qPrintable(title->text()));
        QMenu* menu = title->menu();
        // popup() returns at once, so the test can go on, and the menu has to be on screen for its
        // entries to have their final widths.
        menu->popup(h->root->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        for (QAction* entry : menu->actions()) {
            if (entry->isSeparator()) {
                continue;
            }
            QVERIFY2(!entry->text().isEmpty(), qPrintable(menu->objectName()));
            QVERIFY2(menu->fontMetrics().horizontalAdvance(entry->text()) <
                         menu->actionGeometry(entry).width(),
                     qPrintable(entry->text()));
        }
        // Closed before the next title's turn, so that two menus are not open together and none is
        // open when the bar's picture is taken.
        menu->hide();
    }
    const QImage shot = bar->grab().toImage();
    const QColor back = commonest(shot);
    QVERIFY2(luminance(back) < 0.1, qPrintable(back.name()));
    QVERIFY(strongestAgainst(shot, shot.rect(), back) >= 4.5);

    h->root->findChild<QAction*>(QStringLiteral("action_about"))->trigger();
    // Looked up straight after the trigger, which works because the action opens the box without
    // waiting for it to be closed.
    auto* about = h->root->findChild<QMessageBox*>(QStringLiteral("about_box"));
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const QStringList cut = cutOffTexts(about);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    QVERIFY(luminance(commonest(about->grab().toImage())) < 0.1);
    about->close();
}

// The batch edit, the recording window, the questions and the file dialogs open from the dark
// window: dark too, as the preview and the send windows are.
void LookTest::everyOtherDialogTakesTheDarkLook() {
    WindowHarness h;
    h.dropSines({2400, 4800});
    h.clickRow(0);
    // Adds the second row to the selection, so that the batch edit has more than one sound to work
    // on.
    h.clickRow(1, Qt::ControlModifier);
    h->root->findChild<QAction*>(QStringLiteral("action_batch_edit"))->trigger();
    h->root->findChild<QAction*>(QStringLiteral("action_record"))->trigger();
    // The question and the file dialog are held here and declared after the harness, so they are
    // destroyed while the main window still exists. Both are opened with show(), which does not
    // wait for an answer.
    const std::unique_ptr<QMessageBox> question =
        zelk::app::makeUnsavedQuestion(h->root, QString());
    question->show();
    const std::unique_ptr<QFileDialog> files =
        zelk::app::makeRelinkDialog(h->root, QString::fromStdString(h.dir.path()));
    files->show();
    // Filled in after the actions have run, because the first two dialogs are looked up rather
    // than made here. The name beside each one tells which dialog failed.
    const std::pair<const char*, QWidget*> dialogs[] = {
        {"batch edit", h.window().batchEditDialog()},
        {"recording", h->root->findChild<QWidget*>(QStringLiteral("recordDialog"))},
        {"question", question.get()},
        {"file dialog", files.get()},
    };
    for (const auto& [name, dialog] : dialogs) {
        // A null pointer means that the action did not open its window, and the checks below need
        // a real one.
        QVERIFY2(dialog != nullptr, name);
        QVERIFY2(QTest::qWaitForWindowExposed(dialog), name);
        const QImage shot = dialog->grab().toImage();
        QVERIFY2(shot.pixelColor(2, 2) == kBack, name);
        QVERIFY2(luminance(commonest(shot)) < 0.1, name);
        QVERIFY2(strongestAgainst(shot, shot.rect(), kBack) >= 4.5, name);
    }
}

ZELK_WINDOW_TEST_MAIN(LookTest)
#include "test_window_look.moc"
