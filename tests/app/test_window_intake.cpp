// Files dropped onto the window: the file check, the order of the refusals, the status line,
// the counters, the look of the list and the width of the path column.
#include "list/path_column_delegate.hpp"
#include "offscreen_test_main.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <fstream>

using zelktest::WindowHarness;

namespace {

using zelktest::kAdded;
using zelktest::kTooLong;
using zelktest::kTooMany;
using zelktest::kUnsupported;

// Sounds count at 24000 frames per second, so 240000 frames show as 10.00. A second call with the
// same name in one test overwrites the first file.
std::string wav(WindowHarness& h, const std::string& name, std::int64_t frames) {
    const std::string path = h.dir.file(name);
    zelktest::writeSineWav(path, frames);
    return path;
}

// The stream is a temporary, closed at the end of its statement, so the content is on disk before
// the path is handed to a drop. Empty content still creates the file, with zero bytes.
std::string textFile(WindowHarness& h, const std::string& name, const std::string& content) {
    const std::string path = h.dir.file(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Compares whole lines: a diagnostic line that merely contains the wanted text does not count.
bool contains(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

} // namespace

// Qt Test runs the private slots one by one; a slot ending in _data supplies the rows for the slot
// of the same name. Each test builds its own WindowHarness, so list, counters and diagnostics
// start fresh for every row.
class IntakeTest : public QObject {
    Q_OBJECT

  private slots:
    void mixedDropFillsSlotsInOrder();
    void extensions_data();
    void extensions();
    void pathsAreStoredAsDropped_data();
    void pathsAreStoredAsDropped();
    void exactlyFiftySecondsThenOneMore();
    void oneFileOverFiftySeconds();
    void thirtyFourFilesOfOneSecond();
    void lastRefusalWins_data();
    void lastRefusalWins();
    void unreadableFileOntoAFullList();
    void shortFilesAndTheirSecondsText_data();
    void shortFilesAndTheirSecondsText();
    void emptyDrop();
    void itemThatIsNotALocalFile();
    void dropAnywhereOnTheWindow_data();
    void dropAnywhereOnTheWindow();
    void pathColumnFitsTheLongestPath();
    void badInputKeepsEverySlot();
};

// The refused file sits between two good ones to show that it takes no slot: c.wav lands in row 1,
// right after a.wav. The total is 240000 + 120000 = 360000 frames, shown as 15.00 seconds.
void IntakeTest::mixedDropFillsSlotsInOrder() {
    WindowHarness h;
    const std::string a = wav(h, "a.wav", 240000);
    const std::string b = textFile(h, "b.txt", "not a sound");
    const std::string c = wav(h, "c.wav", 120000);
    // Empties the collected diagnostics, so that the comparison at the end sees the lines of this
    // drop alone.
    h.takeDiag();
    QVERIFY(h.dropFiles({a, b, c}));
    QCOMPARE(h.cell(0, 1), QStringLiteral("10.00"));
    QCOMPARE(h.cell(0, 2), QString::fromStdString(a));
    QCOMPARE(h.cell(1, 1), QStringLiteral("5.00"));
    QCOMPARE(h.cell(1, 2), QString::fromStdString(c));
    QCOMPARE(h.cell(2, 2), QString());
    // One refusal sets the status line for the whole drop, even though two files were added.
    QCOMPARE(h->message_label->text(), kUnsupported);
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("15.00/50.00[秒]"));
    QCOMPARE(h->file_num_label->text(), QStringLiteral("02/32[ファイル]"));
    QVERIFY(!h->front_mes_label->isVisible());
    QVERIFY(h->save_button->isEnabled());
    QCOMPARE(h->slotTable().file_sizes()[0], 240000);
    QCOMPARE(h->slotTable().file_sizes()[1], 120000);
    const std::vector<std::string> lines = h.takeDiag();
    // 600 is the least width reported. It holds while the paths need no more than that in the
    // list's font, so a very long temporary folder would change this line.
    QCOMPARE(lines, (std::vector<std::string>{"file_num = 2 totalsize=360000", "val_max = 600"}));
}

void IntakeTest::extensions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("x.wav") << "x.wav" << true;
    QTest::newRow("x.WAV") << "x.WAV" << true;
    QTest::newRow("x.tar.wav") << "x.tar.wav" << true;
    QTest::newRow("x.Wav") << "x.Wav" << false;
    QTest::newRow("x.wave") << "x.wave" << false;
    QTest::newRow(".wav") << ".wav" << false;
    QTest::newRow("no extension") << "x" << false;
    QTest::newRow("blank after .wav") << "x.wav " << false;
}

void IntakeTest::extensions() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    WindowHarness h;
    // Every file holds a good sound: only the name decides.
    const std::string path = wav(h, name.toStdString(), 2400);
    h.takeDiag();
    QVERIFY(h.dropFiles({path}));
    QCOMPARE(h->slotTable().file_total_number(), accepted ? 1 : 0);
    QCOMPARE(h->message_label->text(), accepted ? kAdded : kUnsupported);
    if (!accepted) {
        // Refused at once: no diagnostic line of the file check.
        QCOMPARE(h.takeDiag(),
                 (std::vector<std::string>{"file_num = 0 totalsize=0", "val_max = 600"}));
        QVERIFY(h->front_mes_label->isVisible());
    }
}

// Each name breaks a different shortcut: two blanks in a row show any collapsing, and an unencoded
// # would cut the path short when it travels as a URL.
void IntakeTest::pathsAreStoredAsDropped_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << "with two  blanks.wav";
    QTest::newRow("Japanese") << "日本語の音声.wav";
    QTest::newRow("braces, hash, brackets") << "{a} #1 (b).wav";
}

void IntakeTest::pathsAreStoredAsDropped() {
    QFETCH(QString, name);
    WindowHarness h;
    const std::string path = wav(h, name.toStdString(), 24000);
    QVERIFY(h.dropFiles({path}));
    QCOMPARE(h.cell(0, 2), QString::fromStdString(path));
    // The cell holds display text, while the slot holds the byte string that later opens the file,
    // so both are compared.
    QCOMPARE(h->slotTable().row(0).path, path);
    QCOMPARE(h.cell(0, 1), QStringLiteral("1.00"));
}

// The limit is inclusive: 1200000 / 24000 is exactly 50.00 seconds and is accepted.
void IntakeTest::exactlyFiftySecondsThenOneMore() {
    WindowHarness h;
    QVERIFY(h.dropFiles({wav(h, "full.wav", 1200000)}));
    QCOMPARE(h.cell(0, 1), QStringLiteral("50.00"));
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("50.00/50.00[秒]"));
    QCOMPARE(h->message_label->text(), kAdded);
    // One frame makes the total 1200001, the smallest overrun; 1200000 frames would fit an empty
    // list, so that refusal comes from the total and not from the file's own length.
    for (const std::int64_t frames : {std::int64_t{1}, std::int64_t{1200000}}) {
        QVERIFY(h.dropFiles({wav(h, "more.wav", frames)}));
        QCOMPARE(h->message_label->text(), kTooLong);
        QCOMPARE(h->slotTable().file_total_number(), 1);
    }
}

// One frame above the limit on an empty list. The status differs from kTooLong, which speaks of
// the total: here removing other sounds would not help.
void IntakeTest::oneFileOverFiftySeconds() {
    WindowHarness h;
    const std::string path = wav(h, "long.wav", 1200001);
    h.takeDiag();
    QVERIFY(h.dropFiles({path}));
    // A file read well, but too long by itself: said so, not "対応外".
    QCOMPARE(h->message_label->text(),
             QStringLiteral("音声が50秒を超えています。1つの音声は50秒以内に収めて下さい。"));
    QCOMPARE(h->slotTable().file_total_number(), 0);
    QVERIFY(contains(h.takeDiag(), "ERROR:Frame number is too big."));
}

// 34 seconds stay below the 50 second limit, so the count of 32 slots is what stops the last two
// files. The first 32 keep their places and add up to 32.00 seconds.
void IntakeTest::thirtyFourFilesOfOneSecond() {
    WindowHarness h;
    std::vector<std::string> paths;
    for (int k = 0; k < 34; ++k) {
        // Named against their order, so that the slots show the drop's order, not the names'.
        paths.push_back(wav(h, QString::asprintf("f%d.wav", 99 - k).toStdString(), 24000));
    }
    QVERIFY(h.dropFiles(paths));
    for (int k = 0; k < 32; ++k) {
        QCOMPARE(h.cell(k, 2), QString::fromStdString(paths[static_cast<std::size_t>(k)]));
    }
    QCOMPARE(h->message_label->text(), kTooMany);
    QCOMPARE(h->file_num_label->text(), QStringLiteral("32/32[ファイル]"));
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("32.00/50.00[秒]"));
}

// The base file takes 1176000 of 1200000 frames. With "big" the total would be 1224000, which is
// refused; with "good" it is 1188000, which fits. A refused file adds nothing to the total, so
// "good" still fits after "big", and its success does not clear the earlier refusal from the
// status line.
void IntakeTest::lastRefusalWins_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("added");
    // With 49 s taken: "bad" is unreadable, "big" (2 s) would pass 50 s, "good" (0.5 s) fits.
    QTest::newRow("bad then good") << QStringList{"bad", "good"} << kUnsupported << 1;
    QTest::newRow("big then bad") << QStringList{"big", "bad"} << kUnsupported << 0;
    QTest::newRow("bad then big") << QStringList{"bad", "big"} << kTooLong << 0;
    QTest::newRow("big then good") << QStringList{"big", "good"} << kTooLong << 1;
    QTest::newRow("good only") << QStringList{"good"} << kAdded << 1;
}

void IntakeTest::lastRefusalWins() {
    QFETCH(QStringList, files);
    QFETCH(QString, status);
    QFETCH(int, added);
    WindowHarness h;
    QVERIFY(h.dropFiles({wav(h, "base.wav", 49 * 24000)}));
    // All three files are made for every row, but just the ones the row names are dropped.
    const std::map<QString, std::string> made = {
        {"bad", textFile(h, "bad.wav", "RIFF garbage")},
        {"big", wav(h, "big.wav", 2 * 24000)},
        {"good", wav(h, "good.wav", 12000)},
    };
    std::vector<std::string> paths;
    for (const QString& file : files) {
        // The lookup with at() throws on a name missing from the map, so a mistyped row cannot
        // pass as an empty path.
        paths.push_back(made.at(file));
    }
    QVERIFY(h.dropFiles(paths));
    QCOMPARE(h->message_label->text(), status);
    // The 1 is the base file, which stays whatever the second drop brings.
    QCOMPARE(h->slotTable().file_total_number(), 1 + added);
}

// Fixes the order of the checks: on a full list an unreadable file is still reported as
// unsupported, and only a readable one gets the refusal for too many files.
void IntakeTest::unreadableFileOntoAFullList() {
    WindowHarness h;
    // The same path 32 times: duplicates each take a slot. Together they last 3.2 seconds, so the
    // time limit plays no part.
    std::vector<std::string> paths(32, wav(h, "one.wav", 2400));
    QVERIFY(h.dropFiles(paths));
    QCOMPARE(h->message_label->text(), kAdded);
    QVERIFY(h.dropFiles({textFile(h, "bad.wav", "")}));
    QCOMPARE(h->message_label->text(), kUnsupported);
    QVERIFY(h.dropFiles({paths[0]}));
    QCOMPARE(h->message_label->text(), kTooMany);
}

// A file without samples is still a valid entry. The other rows fall on a half: 1080 / 24000 =
// 0.045 shows as 0.05, and 3000 / 24000 = 0.125 as 0.13. As 0.125 is exact in binary, rounding
// halves to even would give 0.12 and fail the last row.
void IntakeTest::shortFilesAndTheirSecondsText_data() {
    // The column type must match the type in QFETCH exactly, hence the qint64{} around the values:
    // a bare 0 would be an int.
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("no samples") << qint64{0} << "0.00";
    QTest::newRow("1080 frames") << qint64{1080} << "0.05";
    QTest::newRow("3000 frames") << qint64{3000} << "0.13";
}

void IntakeTest::shortFilesAndTheirSecondsText() {
    QFETCH(qint64, frames);
    QFETCH(QString, seconds);
    WindowHarness h;
    QVERIFY(h.dropFiles({wav(h, "short.wav", frames)}));
    QCOMPARE(h->slotTable().file_total_number(), 1);
    QCOMPARE(h.cell(0, 1), seconds);
    QCOMPARE(h->message_label->text(), kAdded);
    QVERIFY(h->save_button->isEnabled());
}

// With no file there is no refusal, so the status is the one for success, while the list stays
// empty and its hint visible.
void IntakeTest::emptyDrop() {
    WindowHarness h;
    // A text the window would not produce, to prove that even an empty drop rewrites the counter.
    h->rest_sec_label->setText(QStringLiteral("stale"));
    h.takeDiag();
    QVERIFY(h.drop(h->tv->viewport(), {}));
    QCOMPARE(h->message_label->text(), kAdded);
    QCOMPARE(h->rest_sec_label->text(), QStringLiteral("00.00/50.00[秒]"));
    QCOMPARE(h->slotTable().file_total_number(), 0);
    QVERIFY(h->front_mes_label->isVisible());
    QCOMPARE(h.takeDiag(), (std::vector<std::string>{"file_num = 0 totalsize=0", "val_max = 600"}));
}

// The web address comes last, so its refusal decides the status line while the local file before
// it keeps its slot.
void IntakeTest::itemThatIsNotALocalFile() {
    WindowHarness h;
    const std::string good = wav(h, "good.wav", 2400);
    QVERIFY(h.drop(h->tv->viewport(),
                   {zelktest::fileUrl(good), QUrl(QStringLiteral("https://example.com/a.wav"))}));
    QCOMPARE(h->message_label->text(), kUnsupported);
    QCOMPARE(h->slotTable().file_total_number(), 1);
}

// Most rows are object names looked up in the window; "root", "viewport" and "header" are keywords
// that the test resolves itself.
void IntakeTest::dropAnywhereOnTheWindow_data() {
    QTest::addColumn<QString>("target");
    for (const char* name :
         {"title_label", "topcomment_label", "chkbox_isOutReset", "chkbox_isApplyGain",
          "save_button", "rest_sec_label", "file_num_label", "message_label", "front_mes_label",
          "tv", "h_scr", "root"}) {
        QTest::newRow(name) << name;
    }
    QTest::newRow("list rows") << "viewport";
    QTest::newRow("list headings") << "header";
}

void IntakeTest::dropAnywhereOnTheWindow() {
    QFETCH(QString, target);
    WindowHarness h;
    // findChild searches descendants only, so the root widget has to be named directly.
    QWidget* widget = target == "viewport" ? h->tv->viewport()
                      : target == "header" ? static_cast<QWidget*>(h->tv->header())
                      : target == "root"   ? h->root
                                           : h->root->findChild<QWidget*>(target);
    // An unknown object name yields null; stopping here reports a renamed widget instead of
    // dropping onto nothing.
    QVERIFY(widget != nullptr);
    QVERIFY(h.drop(widget, {zelktest::fileUrl(wav(h, "a.wav", 2400))}));
    QCOMPARE(h->slotTable().file_total_number(), 1);
    QCOMPARE(h->message_label->text(), kAdded);
}

// Three widths matter: what the whole path needs (its text plus 20 px), what the file name alone
// needs, and what the list has left for the column. Only a file name too wide for the list makes
// the column grow; a long folder is shortened in the display.
void IntakeTest::pathColumnFitsTheLongestPath() {
    WindowHarness h;
    QHeaderView* header = h->tv->header();
    const QFontMetrics metrics(h->tv->font());
    // A folder name long enough that the path is wider than 600 px in the row font.
    std::string folder = h.dir.path() + "/" + std::string(120, 'w');
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    const std::string longPath = folder + "/long.wav";
    zelktest::writeSineWav(longPath, 2400);
    const int wide = metrics.horizontalAdvance(QString::fromStdString(longPath)) + 20;
    // This check and the one on the short path secure the premise: they must lie on opposite sides
    // of 600, or the val_max expected below would prove nothing.
    QVERIFY(wide > 600);
    const std::string shortPath = wav(h, "s.wav", 2400);
    QVERIFY(metrics.horizontalAdvance(QString::fromStdString(shortPath)) + 20 <= 600);

    // Measured before any drop, as the list's width less the first two columns, so that later
    // comparisons show whether a drop changed the column.
    const int filled = h->tv->viewport()->width() - header->sectionSize(0) - header->sectionSize(1);
    QVERIFY(h.dropFiles({shortPath, longPath}));
    // The diagnostic reports the width the longest path would need, not the width the column gets.
    QVERIFY(contains(h.takeDiag(), QString::asprintf("val_max = %d", wide).toStdString()));
    // The column keeps filling the list: the long path loses the middle of its folder, its file
    // name stays whole, and its tooltip is the whole path.
    QCOMPARE(header->sectionSize(2), filled);
    const QString shown = zelk::app::PathColumnDelegate::shownPath(QString::fromStdString(longPath),
                                                                   metrics, filled - 10);
    QVERIFY2(shown.endsWith(QStringLiteral("/long.wav")) && shown.contains(QStringLiteral("…")),
             qPrintable(shown));
    // The beginning of the path survives too, so the cut lies in the middle rather than at the
    // front.
    QVERIFY(shown.startsWith(QString::fromStdString(h.dir.path()).left(5)));
    QCOMPARE(zelk::app::PathColumnDelegate::shownPath(QString::fromStdString(shortPath), metrics,
                                                      filled - 10),
             QString::fromStdString(shortPath));

    // A file name wider than the list: the column widens for it, and scrolls.
    const std::string longName = h.dir.file(std::string(150, 'n') + ".wav");
    zelktest::writeSineWav(longName, 2400);
    QVERIFY(h.dropFiles({longName}));
    // A lower bound only: the name must fit whole, with whatever margin the column adds.
    QVERIFY(header->sectionSize(2) >=
            metrics.horizontalAdvance(QString::fromStdString(std::string(150, 'n') + ".wav")));
    // Deleting it leaves the column as it is until the next drop, even one that adds nothing.
    h.clickRow(2);
    // Row 2 is the long name, since the short and the long path took rows 0 and 1.
    QTest::keyClick(h->tv, Qt::Key_Delete);
    QVERIFY(header->sectionSize(2) > filled);
    QVERIFY(h.dropFiles({textFile(h, "b.txt", "")}));
    // The path with the long folder is still listed and needs more than 600 px, yet the column
    // returns to the list's width, because its file name is short.
    QCOMPARE(header->sectionSize(2), filled);
}

// Every name here ends in .wav, so the suffix check lets them through and each must be refused for
// what lies, or does not lie, behind the name. They go in one drop, which also shows that one
// failure does not disturb the handling of the next.
void IntakeTest::badInputKeepsEverySlot() {
    WindowHarness h;
    const std::string good = wav(h, "good.wav", 24000);
    QVERIFY(h.dropFiles({good}));
    const std::vector<std::string> before = h.rows();

    std::vector<std::string> bad;
    bad.push_back(textFile(h, "empty.wav", ""));
    bad.push_back(textFile(h, "text.wav", "hello, this is not audio"));
    // A header that promises more than the file holds.
    const std::string cut = wav(h, "cut_source.wav", 48000);
    std::vector<std::uint8_t> bytes = zelktest::readBytes(cut);
    bytes.resize(44 + 100);
    // The 30 bytes written end inside the 44 byte header of a plain PCM WAV file, so neither a
    // full format description nor any sample is there.
    std::ofstream(h.dir.file("truncated_header.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), 30);
    bad.push_back(h.dir.file("truncated_header.wav"));
    QVERIFY(QDir().mkpath(QString::fromStdString(h.dir.file("folder.wav"))));
    bad.push_back(h.dir.file("folder.wav"));
    // Nothing is created under this name: it stands for a file gone before the window looks at it.
    bad.push_back(h.dir.file("missing.wav"));
    // An AIFF file under a WAV name.
    const std::string aiff = h.dir.file("aiff.wav");
    // The samples themselves are good 16-bit sound, so this refusal rests on the container format
    // and not on damaged data.
    zelktest::writeWav(aiff, zelktest::sine(2400, 24000, 1), 24000, 1,
                       0x020000 /* SF_FORMAT_AIFF */ | 0x0002 /* SF_FORMAT_PCM_16 */);
    bad.push_back(aiff);

    QVERIFY(h.dropFiles(bad));
    QCOMPARE(h->message_label->text(), kUnsupported);
    // Comparing all rows with the earlier snapshot catches a change to the existing slot as well
    // as a stray new one.
    QCOMPARE(h.rows(), before);
    QCOMPARE(h->slotTable().file_total_number(), 1);
}

ZELK_WINDOW_TEST_MAIN(IntakeTest)
#include "test_window_intake.moc"
