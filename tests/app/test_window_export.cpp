// The export button: the save dialog, the list of paths in slot order, the three options, and
// the status line after success, failure or cancel.
#include "encoder/sample_conv.hpp"
#include "offscreen_test_main.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <filesystem>

using zelktest::WindowHarness;

namespace {

using zelktest::kAdded;
// The status line is compared with these two texts as whole strings, so a change of wording in the
// window has to be made here too. The failure text covers a sound that has gone away as well as an
// output that cannot be written.
const QString kDone = QStringLiteral("MIDIファイルの出力が完了しました。");
const QString kFailed =
    QStringLiteral("何らかの理由でMIDIファイルを出力できません。再度試して下さい。");

// What the encoder itself writes for the same list and options.
std::vector<std::uint8_t> encoded(const std::vector<std::string>& paths, const std::string& out,
                                  bool reset, bool play, bool gain) {
    // The encoder gets a stream of its own, dropped on return, so that its messages stay apart
    // from the lines a test reads later with takeDiag.
    std::ostringstream quiet;
    // The callers give a path other than the window's output: on a shared path this call would
    // overwrite the export, and a file could end up compared with itself.
    zelk::SampleConv(quiet).combineSound(paths, out, reset, play, gain);
    return zelktest::readBytes(out);
}

bool contains(const std::vector<std::string>& lines, const std::string& wanted) {
    // The whole line has to be equal; a part of it is not enough.
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// A failed QVERIFY here returns from this helper only, so the calling test goes on to its own
// checks. The wait must also succeed when the button is disabled, which noSlotOpensNoDialog relies
// on.
void pressExport(WindowHarness& h) {
    QVERIFY(h.exportAndWait());
}

} // namespace

// Each test builds its own harness, so no list, dialog answer or status text carries over from one
// to the next.
class ExportTest : public QObject {
    Q_OBJECT

  private slots:
    void noSlotOpensNoDialog();
    void cancelledDialog();
    void writesWhatTheEncoderWrites_data();
    void writesWhatTheEncoderWrites();
    void sameFileInTwoSlots();
    void fileGoneAfterTheDrop();
    void unwritableOutput();
    void exportChangesNothingButTheStatusLine();
};

void ExportTest::noSlotOpensNoDialog() {
    WindowHarness h;
    // With a text set first, an empty label afterwards proves that the export cleared it.
    h->message_label->setText(QStringLiteral("before"));
    h.takeDiag();
    // Called directly, because the disabled button would keep the click from reaching the branch
    // for an empty list.
    QVERIFY(h->output_midi());
    QCOMPARE(h->message_label->text(), QString());
    QCOMPARE(h.dialogCalls, 0);
    QCOMPARE(h.takeDiag(), std::vector<std::string>{});
    // The disabled button does not even get that far.
    h->message_label->setText(QStringLiteral("before"));
    pressExport(h);
    QCOMPARE(h->message_label->text(), QStringLiteral("before"));
}

void ExportTest::cancelledDialog() {
    WindowHarness h;
    const std::string path = h.dir.file("a.wav");
    zelktest::writeSineWav(path, 2400);
    QVERIFY(h.dropFiles({path}));
    QCOMPARE(h->message_label->text(), kAdded);
    h.takeDiag();
    // No answer stands for a cancelled dialog; the dialog is still opened, and counted, once.
    h.saveAnswer.reset();
    pressExport(h);
    QCOMPARE(h.dialogCalls, 1);
    QCOMPARE(h->message_label->text(), QString());
    QCOMPARE(h.takeDiag(), std::vector<std::string>{"file not selected"});
    // The dropped sound is alone in the folder, so cancelling left no output behind.
    QCOMPARE(QDir(QString::fromStdString(h.dir.path())).entryList(QDir::Files),
             QStringList{"a.wav"});
}

void ExportTest::writesWhatTheEncoderWrites_data() {
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("gain");
    // The rows with all boxes alike could not tell two swapped options apart; those with a single
    // box cleared can.
    QTest::newRow("all options") << true << true << true;
    QTest::newRow("reset box cleared") << false << true << true;
    QTest::newRow("play box cleared") << true << false << true;
    QTest::newRow("gain box cleared") << true << true << false;
    QTest::newRow("none") << false << false << false;
}

void ExportTest::writesWhatTheEncoderWrites() {
    QFETCH(bool, reset);
    QFETCH(bool, play);
    QFETCH(bool, gain);
    WindowHarness h;
    // Three sounds of different rates and lengths, so that their order shows in the file.
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b b.wav");
    const std::string c = h.dir.file("音.wav");
    zelktest::writeSineWav(a, 36000);
    zelktest::writeSineWav(b, 11025, 44100, 2);
    zelktest::writeSineWav(c, 200, 24000);
    QVERIFY(h.dropFiles({a, b, c}));

    const struct {
        QCheckBox* box;
        bool wanted;
    } boxes[] = {{h->chkbox_isOutReset, reset},
                 {h->chkbox_isOutPlayCom, play},
                 {h->chkbox_isApplyGain, gain}};
    // Only the boxes to be cleared are clicked, which relies on all three starting checked.
    for (const auto& each : boxes) {
        if (!each.wanted) {
            // Near the left edge, because a checkbox wider than its text ignores clicks on its
            // blank part.
            QTest::mouseClick(each.box, Qt::LeftButton, Qt::NoModifier,
                              QPoint(8, each.box->height() / 2));
            QVERIFY(!each.box->isChecked());
        }
    }
    const std::string out = h.dir.file("out.mid");
    h.saveAnswer = QString::fromStdString(out);
    h.takeDiag();
    pressExport(h);
    QCOMPARE(h->message_label->text(), kDone);

    const std::vector<std::uint8_t> written = zelktest::readBytes(out);
    QVERIFY(!written.empty());
    QVERIFY(written == encoded({a, b, c}, h.dir.file("reference.mid"), reset, play, gain));
    const std::vector<std::string> lines = h.takeDiag();
    // At least five: one line per path, then the list and the options as the last two.
    QVERIFY(lines.size() >= 5);
    QCOMPARE(std::vector<std::string>(lines.begin(), lines.begin() + 3),
             (std::vector<std::string>{a, b, c}));
    QCOMPARE(lines[lines.size() - 2], "['" + a + "', '" + b + "', '" + c + "']");
    // Gain is not named in this line, so the byte comparison above is what checks it.
    QCOMPARE(lines.back(), std::string("isOutReset=") + (reset ? "true" : "false") +
                               " isOutPlay=" + (play ? "true" : "false"));
    // The boxes stay as the user left them.
    QCOMPARE(h->chkbox_isOutReset->isChecked(), reset);
    QCOMPARE(h->chkbox_isOutPlayCom->isChecked(), play);
}

void ExportTest::sameFileInTwoSlots() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 3000);
    // Equal paths must stay two slots: a list that merged them would not give the bytes of {a, a}.
    QVERIFY(h.dropFiles({a, a}));
    const std::string out = h.dir.file("out.mid");
    h.saveAnswer = QString::fromStdString(out);
    pressExport(h);
    QCOMPARE(h->message_label->text(), kDone);
    QVERIFY(zelktest::readBytes(out) ==
            encoded({a, a}, h.dir.file("reference.mid"), true, true, true));
}

void ExportTest::fileGoneAfterTheDrop() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b.wav");
    zelktest::writeSineWav(a, 2400);
    zelktest::writeSineWav(b, 4800);
    QVERIFY(h.dropFiles({a, b}));
    const std::vector<std::string> rows = h.rows();
    const std::string out = h.dir.file("out.mid");
    h.saveAnswer = QString::fromStdString(out);

    // Moved away only after the drop, so the slot and its 4800 frames stay in the list while the
    // export fails.
    std::filesystem::rename(b, b + ".away");
    h.takeDiag();
    pressExport(h);
    QCOMPARE(h->message_label->text(), kFailed);
    QVERIFY(!std::filesystem::exists(out));
    QCOMPARE(h.rows(), rows);
    QCOMPARE(h->slotTable().file_sizes()[1], 4800);
    const std::vector<std::string> lines = h.takeDiag();
    QVERIFY(!contains(lines, "isOutReset=true isOutPlay=true"));

    std::filesystem::rename(b + ".away", b);
    // Neither the drop nor the dialog answer is repeated: the same list exports again once the
    // file is back.
    pressExport(h);
    QCOMPARE(h->message_label->text(), kDone);
    QVERIFY(zelktest::readBytes(out) ==
            encoded({a, b}, h.dir.file("reference.mid"), true, true, true));
}

void ExportTest::unwritableOutput() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 2400);
    QVERIFY(h.dropFiles({a}));
    h.saveAnswer = QString::fromStdString(h.dir.file("no such folder/out.mid"));
    pressExport(h);
    QCOMPARE(h->message_label->text(), kFailed);
    // The missing folder must not be created on the way to the failure.
    QVERIFY(!std::filesystem::exists(h.dir.file("no such folder")));
}

void ExportTest::exportChangesNothingButTheStatusLine() {
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    zelktest::writeSineWav(a, 2400);
    QVERIFY(h.dropFiles({a}));
    h.clickRow(0);
    const std::vector<std::string> rows = h.rows();
    const QString seconds = h->rest_sec_label->text();
    const QString files = h->file_num_label->text();
    const int pathWidth = h->tv->header()->sectionSize(2);
    // One answer for each outcome: cancelled, written beside the sound, and failed for want of the
    // folder.
    for (const std::optional<QString>& answer :
         {std::optional<QString>{}, std::optional<QString>{QString::fromStdString(a + ".mid")},
          std::optional<QString>{QStringLiteral("/nonexistent/x.mid")}}) {
        h.saveAnswer = answer;
        pressExport(h);
        QCOMPARE(h.rows(), rows);
        QCOMPARE(h->rest_sec_label->text(), seconds);
        QCOMPARE(h->file_num_label->text(), files);
        QCOMPARE(h->tv->header()->sectionSize(2), pathWidth);
        QVERIFY(h->save_button->isEnabled());
        QVERIFY(!h->front_mes_label->isVisible());
        // The row clicked before the loop is still the selected one after each export.
        QCOMPARE(h.selectedRowCount(), 1);
    }
}

ZELK_WINDOW_TEST_MAIN(ExportTest)
#include "test_window_export.moc"
