// What the window does when a handler fails in a way no rule foresees (a full standard output,
// memory running out, a dialog that throws): the list stays as it was, no undo step is left
// behind, the status line says the operation failed and its tooltip says why. And files whose
// names are not UTF-8, which must load and export like any other.
#include "encoder/sample_conv.hpp"
#include "offscreen_test_main.hpp"
#include "path_text.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QUndoStack>
#include <new>

using zelktest::WindowHarness;

namespace {

const QString kDropFailed =
    QStringLiteral("何らかの理由でファイルを追加できません。再度試して下さい。");
const QString kActionFailed =
    QStringLiteral("何らかの理由で操作を完了できません。再度試して下さい。");
const QString kExportFailed =
    QStringLiteral("何らかの理由でMIDIファイルを出力できません。再度試して下さい。");
const QString kDone = QStringLiteral("MIDIファイルの出力が完了しました。");

std::vector<std::string> twoSounds(WindowHarness& h) {
    const std::vector<std::string> paths = {h.dir.file("a.wav"), h.dir.file("b.wav")};
    zelktest::writeSineWav(paths[0], 2400);
    zelktest::writeSineWav(paths[1], 4800);
    h.dropFiles(paths);
    return paths;
}

QAction* action(WindowHarness& h, const char* name) {
    return h->root->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class HandlerFailureTest : public QObject {
    Q_OBJECT

  private slots:
    void failingHandlersLeaveTheListAsItWas_data();
    void failingHandlersLeaveTheListAsItWas();
    void throwingSaveDialogFailsTheExportOnly();
    void fileNameThatIsNotUtf8LoadsAndExports();
    void pathHelpersKeepEveryByte();
};

void HandlerFailureTest::failingHandlersLeaveTheListAsItWas_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("status");
    QTest::newRow("drop") << "drop" << kDropFailed;
    QTest::newRow("Delete key") << "key" << kActionFailed;
    QTest::newRow("menu 全て削除") << "menu" << kActionFailed;
    QTest::newRow("export") << "export" << kExportFailed;
}

void HandlerFailureTest::failingHandlersLeaveTheListAsItWas() {
    QFETCH(QString, gesture);
    QFETCH(QString, status);
    WindowHarness h;
    const std::vector<std::string> paths = twoSounds(h);
    const std::vector<std::string> rowsBefore = h.rows();
    const int stepsBefore = h.window().undoStack()->count();
    h.clickRow(0);
    h.saveAnswer = QString::fromStdString(h.dir.file("out.mid"));
    h.takeDiag();

    h.failDiag(true);
    if (gesture == "drop") {
        h.dropFiles({paths[1], paths[0]});
    } else if (gesture == "key") {
        h->tv->setFocus();
        QTest::keyClick(h->tv, Qt::Key_Delete);
    } else if (gesture == "menu") {
        action(h, "action_delete_all")->trigger();
    } else {
        QVERIFY(h.exportAndWait());
    }
    h.failDiag(false);

    QCOMPARE(h->message_label->text(), status);
    QVERIFY2(h->message_label->toolTip().contains("No space left on device"),
             qPrintable(h->message_label->toolTip()));
    QCOMPARE(h.rows(), rowsBefore);
    QCOMPARE(h->slotTable().file_total_number(), 2);
    QCOMPARE(h->file_num_label->text(), QStringLiteral("02/32[ファイル]"));
    QCOMPARE(h.window().undoStack()->count(), stepsBefore);
    QVERIFY(h->save_button->isEnabled());
    QVERIFY(!zelktest::readBytes(h.dir.file("out.mid")).size());
    // The window goes on working.
    action(h, "action_delete_all")->trigger();
    QCOMPARE(h->slotTable().file_total_number(), 0);
}

void HandlerFailureTest::throwingSaveDialogFailsTheExportOnly() {
    WindowHarness h;
    twoSounds(h);
    const std::vector<std::string> rowsBefore = h.rows();
    h.saveDialogThrows = [] { throw std::bad_alloc(); };
    QVERIFY(h.exportAndWait());
    QCOMPARE(h->message_label->text(), kExportFailed);
    // The reason in the window's words, then the detail for a report.
    QCOMPARE(h->message_label->toolTip(),
             QStringLiteral("メモリが足りません。\n詳細: std::bad_alloc"));
    QCOMPARE(h.rows(), rowsBefore);
}

void HandlerFailureTest::fileNameThatIsNotUtf8LoadsAndExports() {
    WindowHarness h;
    // Latin-1 bytes, as an old archive unpacked on this machine may leave them.
    const std::string path = h.dir.file("caf\xe9 \xff.wav");
    zelktest::writeSineWav(path, 4800, 44100, 2);
    // The desktop sends the bytes percent-encoded, whatever they are.
    const QUrl url =
        QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
    QVERIFY(h.drop(h->tv->viewport(), {url}));
    QCOMPARE(h->message_label->text(), zelktest::kAdded);
    QCOMPARE(h->slotTable().file_total_number(), 1);
    QCOMPARE(h->slotTable().row(0).path, path);

    // The save dialog, like Qt's file system model, speaks text: its answer is valid UTF-8.
    const std::string out = h.dir.file("出力.mid");
    h.saveAnswer = QFile::decodeName(QByteArray::fromStdString(out));
    QVERIFY(h.exportAndWait());
    QCOMPARE(h->message_label->text(), kDone);
    std::ostringstream quiet;
    zelk::SampleConv(quiet).combineSound({path}, h.dir.file("expected.mid"), true, true, true);
    QCOMPARE(zelktest::readBytes(out), zelktest::readBytes(h.dir.file("expected.mid")));
}

void HandlerFailureTest::pathHelpersKeepEveryByte() {
    // Text and back: exact for every name that is UTF-8, which is all a dialog can give.
    for (const std::string path : {"/tmp/plain.wav", "/tmp/日本語 #1 {b}.wav", "/tmp/a%41.wav"}) {
        QCOMPARE(zelk::app::pathOf(zelk::app::textOf(path)), path);
    }
    // A dropped URL keeps the bytes of any name: only its percent signs are decoded.
    for (const std::string path :
         {"/tmp/\xe9\xff\xfe.wav", "/tmp/日本語 #1 {b}.wav", "/tmp/a%41.wav"}) {
        const QUrl url =
            QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
        QCOMPARE(zelk::app::pathOf(url), path);
    }
    QCOMPARE(zelk::app::pathOf(QUrl(QStringLiteral("https://example.org/a.wav"))), std::string());
}

ZELK_WINDOW_TEST_MAIN(HandlerFailureTest)
#include "test_window_handler_failures.moc"
