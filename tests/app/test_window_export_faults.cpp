// Exports that fail after the drop went well: a sound file that vanished or turned into
// something else since it was dropped, and an output that cannot be written (a read-only
// folder, a path that is a folder, a full disk). Each shows the one failure text, leaves a bank
// already at the path byte for byte as it was, leaves no temporary file, and changes nothing in
// the list. A sound file grown past the limit is no failure: the list shows it without room. An
// output that is one of the list's own WAV files, by whatever name, is refused before anything is
// written; one of its banks may be replaced.
#include "bank_fixture.hpp"
#include "file_dialogs.hpp"
#include "jobs/job_service.hpp"
#include "offscreen_test_main.hpp"
#include "scratch_mount.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QLabel>
#include <QPushButton>
#include <QThreadPool>
#include <QUndoStack>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using zelktest::WindowHarness;
using zelktest::writeBytes;

namespace {

namespace fs = std::filesystem;

const QString kDone = QStringLiteral("MIDIファイルの出力が完了しました。");
const QString kFailed =
    QStringLiteral("何らかの理由でMIDIファイルを出力できません。再度試して下さい。");
const std::vector<std::uint8_t> kEarlierBank = {'M', 'T', 'h', 'd', 'o', 'l', 'd'};

enum class Fault { Vanished, NoLongerAWav, ReadOnlyFolder, PathIsAFolder, FullDisk };

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}

} // namespace

class ExportFaultTest : public QObject {
    Q_OBJECT

  private slots:
    void failureKeepsTheEarlierBankAndTheList_data();
    void failureKeepsTheEarlierBankAndTheList();
    void aSoundGrownPastTheLimitIsShownWithoutRoom();
    void exportOntoASoundOfTheListIsRefused_data();
    void exportOntoASoundOfTheListIsRefused();
    void exportOntoABankOfTheListReplacesIt();
};

void ExportFaultTest::failureKeepsTheEarlierBankAndTheList_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason"); // part of a diagnostic line the failure writes
    QTest::newRow("sound vanished")
        << Fault::Vanished << QStringLiteral("No such file or directory");
    QTest::newRow("sound no longer a WAV file") << Fault::NoLongerAWav << QStringLiteral("b.wav");
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder
                                      << (::geteuid() == 0 ? QStringLiteral("Read-only file system")
                                                           : QStringLiteral("Permission denied"));
    QTest::newRow("path is a folder") << Fault::PathIsAFolder << QStringLiteral("Is a directory");
    QTest::newRow("full disk") << Fault::FullDisk << QStringLiteral("No space left on device");
}

void ExportFaultTest::failureKeepsTheEarlierBankAndTheList() {
    QFETCH(Fault, fault);
    QFETCH(QString, reason);

    WindowHarness h;
    // Two sounds of exactly 25 s: the list holds 50.00 s, the most it may.
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b.wav");
    zelktest::writeSineWav(a, 600'000);
    zelktest::writeSineWav(b, 600'000);
    QVERIFY(h.dropFiles({a, b}));
    QCOMPARE(h->slotTable().file_total_size(), std::int64_t{1'200'000});
    const std::vector<std::string> rows = h.rows();
    const QString timeCounter = h->rest_sec_label->text();

    const std::string folder = h.dir.file("out");
    fs::create_directory(folder);
    std::string out = folder + "/bank.mid";
    std::unique_ptr<zelktest::ScratchMount> mount;
    if (fault == Fault::ReadOnlyFolder || fault == Fault::FullDisk) {
        mount = std::make_unique<zelktest::ScratchMount>(
            folder, fault == Fault::FullDisk ? "size=16k,mode=0755" : "size=8m,mode=0755");
        if (!mount->error().empty() && (fault == Fault::FullDisk || ::geteuid() == 0)) {
            QSKIP(("no scratch file system: " + mount->error()).c_str());
        }
        // The mount is seen by the threads started after it: the export's worker must not be
        // an older thread of the pool, which would write past it into the folder below.
        QThreadPool::globalInstance()->waitForDone();
        h.window().jobs().renewWorkers();
    }
    if (fault == Fault::PathIsAFolder) {
        fs::create_directory(out);
    } else {
        writeBytes(out, kEarlierBank);
    }
    const std::set<std::string> before = namesIn(folder);

    switch (fault) {
    case Fault::Vanished:
        fs::remove(b);
        break;
    case Fault::NoLongerAWav:
        writeBytes(b, kEarlierBank);
        break;
    case Fault::ReadOnlyFolder:
        if (mount->error().empty()) {
            QVERIFY(mount->makeReadOnly());
        } else {
            QCOMPARE(::chmod(folder.c_str(), 0555), 0);
        }
        break;
    case Fault::PathIsAFolder:
    case Fault::FullDisk:
        break;
    }

    h.saveAnswer = QString::fromStdString(out);
    h.takeDiag();
    QVERIFY(h.exportAndWait());
    ::chmod(folder.c_str(), 0755);

    QCOMPARE(h->message_label->text(), kFailed);
    const std::vector<std::string> lines = h.takeDiag();
    QVERIFY2(mentions(lines, reason.toStdString()), reason.toUtf8().constData());
    if (fault == Fault::PathIsAFolder) {
        QVERIFY(fs::is_directory(out));
        QVERIFY(fs::is_empty(out));
    } else {
        QVERIFY(zelktest::readBytes(out) == kEarlierBank);
    }
    QCOMPARE(namesIn(folder), before);
    // The list is as the drop left it: an export changes nothing but the status line.
    QCOMPARE(h.rows(), rows);
    QCOMPARE(h->slotTable().file_sizes()[1], std::int64_t{600'000});
    QCOMPARE(h->rest_sec_label->text(), timeCounter);
    QVERIFY(h->save_button->isEnabled());
    // A folder the file could not be written to is not offered again.
    QCOMPARE(zelk::app::lastFolder(), QString());
}

void ExportFaultTest::aSoundGrownPastTheLimitIsShownWithoutRoom() {
    // A list of exactly 50.00 s whose second file grows by one frame elsewhere: no export that
    // retrying cannot mend, but the slot shown without room, as one step, and nothing written.
    WindowHarness h;
    const std::string a = h.dir.file("a.wav");
    const std::string b = h.dir.file("b.wav");
    zelktest::writeSineWav(a, 600'000);
    zelktest::writeSineWav(b, 600'000);
    QVERIFY(h.dropFiles({a, b}));
    const std::string out = h.dir.file("bank.mid");
    writeBytes(out, kEarlierBank);
    zelktest::writeSineWav(b, 600'001);

    h.saveAnswer = QString::fromStdString(out);
    QVERIFY(h.exportAndWait());
    QVERIFY(h->message_label->text().startsWith(
        QStringLiteral("合計が50秒を超えるため登録できない音声があります。1個")));
    QVERIFY(zelktest::readBytes(out) == kEarlierBank);
    QVERIFY(h->slotTable().row(1).lacksRoom());
    QCOMPARE(h->slotTable().file_total_size(), std::int64_t{600'000});
    QCOMPARE(h.window().undoStack()->undoText(), QStringLiteral("変更されたファイルの読み直し"));
}

void ExportFaultTest::exportOntoASoundOfTheListIsRefused_data() {
    QTest::addColumn<QString>("spelling");
    QTest::newRow("the same path") << "same";
    QTest::newRow("a symbolic link to it") << "link";
    QTest::newRow("another spelling") << "dotdot";
}

void ExportFaultTest::exportOntoASoundOfTheListIsRefused() {
    QFETCH(QString, spelling);
    WindowHarness h;
    const std::vector<std::string> paths = h.dropSines({2400, 4800});
    QVERIFY(!paths.empty());
    const std::string b = paths[1];
    const std::vector<std::uint8_t> original = zelktest::readBytes(b);
    std::string out = b;
    if (spelling == "link") {
        out = h.dir.file("link.mid");
        fs::create_symlink(b, out);
    } else if (spelling == "dotdot") {
        fs::create_directory(h.dir.file("sub"));
        out = h.dir.file("sub/../b.wav");
    }
    const std::set<std::string> withLink = namesIn(h.dir.path());
    h.saveAnswer = QString::fromStdString(out);
    QVERIFY(h.exportAndWait());

    QCOMPARE(h->message_label->text(), kFailed);
    const QString tip = h->message_label->toolTip();
    QVERIFY2(tip.startsWith(QStringLiteral("出力先がリストに登録した音声ファイルそのものです。")),
             qPrintable(tip));
    QVERIFY2(tip.contains(QString::fromStdString(b)) || tip.contains(QString::fromStdString(out)),
             qPrintable(tip));
    QVERIFY(zelktest::readBytes(b) == original);
    QCOMPARE(namesIn(h.dir.path()), withLink);
    QCOMPARE(h->slotTable().file_total_number(), 2);
}

void ExportFaultTest::exportOntoABankOfTheListReplacesIt() {
    WindowHarness h;
    const std::string bank = h.dir.file("old.mid");
    const std::string wav = h.dir.file("extra.wav");
    zelktest::writeBank(bank, {zelktest::codeRun(3000)});
    zelktest::writeSineWav(wav, 2400);
    QVERIFY(h.dropFiles({bank, wav}));
    h.saveAnswer = QString::fromStdString(bank);
    QVERIFY(h.exportAndWait());
    QCOMPARE(h->message_label->text(), kDone);
    // The bank now holds both sounds, the first of them with its codes as they were.
    QVERIFY(h.dropFiles({bank}));
    QCOMPARE(h->slotTable().file_total_number(), 4);
    QCOMPARE(h->slotTable().file_sizes()[2], std::int64_t{3000});
}

ZELK_WINDOW_TEST_MAIN(ExportFaultTest)
#include "test_window_export_faults.moc"
