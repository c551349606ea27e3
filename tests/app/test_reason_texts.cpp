// The Japanese reasons say what the core's English text says: the format a file holds when its
// name announces another, a trim that outgrew its sound rather than a broken project, a sound
// found again that only its length keeps out; and the texts naming the formats taken name every
// format this build reads and promise no format it does not.
#include "audio/sound_formats.hpp"
#include "format_texts.hpp"
#include "offscreen_test_main.hpp"
#include "reason_texts.hpp"

using zelk::ErrorKind;
using zelk::app::RefusedFile;

// Checks app texts as plain strings, without building a window. QtTest runs each private slot as a
// test and calls a slot that has a `_data` partner once for each row the partner adds, handing
// over the columns that QFETCH reads by name. Error kinds travel through the tables as int and are
// cast back before the call.
class ReasonTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void refusalSaysWhatTheDetailSays_data();
    void refusalSaysWhatTheDetailSays();
    void missingSlotTipSaysWhetherItWasFound_data();
    void missingSlotTipSaysWhetherItWasFound();
    void formatTextsNameTheReadableFormats();
};

void ReasonTextsTest::refusalSaysWhatTheDetailSays_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FLAC named .wav")
        << int(ErrorKind::NotWav) << "/d/x.wav: not a WAV file (it holds FLAC data)"
        << QStringLiteral("WAVファイルではありません（FLACのデータです）。");
    QTest::newRow("FLAC named .aiff")
        << int(ErrorKind::NotItsFormat) << "/d/x.aiff: not an AIFF file (it holds FLAC data)"
        << QStringLiteral("AIFFファイルではありません（FLACのデータです）。");
    // The format's name has parentheses of its own: a reason that cut the detail at the first ")"
    // would show "AU (Sun/NeXT" and fail here.
    QTest::newRow("a format only the library names")
        << int(ErrorKind::NotWav) << "/d/x.wav: not a WAV file (it holds AU (Sun/NeXT) data)"
        << QStringLiteral("WAVファイルではありません（AU (Sun/NeXT)のデータです）。");
    // Same kind as the first row, but the detail names no format held, so the reason ends without
    // the parenthesised part.
    QTest::newRow("no format recognised")
        << int(ErrorKind::NotWav)
        << "/d/x.wav: cannot be read as a WAV file: Format not recognised."
        << QStringLiteral("WAVファイルではありません。");
    // Worded much like the detail above; the kind is what turns it into another sentence.
    QTest::newRow("a damaged MP3")
        << int(ErrorKind::Damaged) << "/d/x.mp3: cannot be read as an MP3 file: bad frame"
        << QStringLiteral("ファイルが壊れているため読み込めません。");
    QTest::newRow("a trim past the end")
        << int(ErrorKind::TrimPastEnd)
        << "/d/p.zsc: slot 1: the trim reaches past the sound's end (1200 frames)"
        << QStringLiteral("トリミングの範囲が音声の長さを超えています。");
}

void ReasonTextsTest::refusalSaysWhatTheDetailSays() {
    QFETCH(int, kind);
    QFETCH(QString, detail);
    QFETCH(QString, reason);
    // The path has no extension, so the "AIFF" a row expects cannot be taken from it.
    const RefusedFile file{"/d/x", zelk::Refusal::Err, ErrorKind(kind), detail.toStdString()};
    QCOMPARE(zelk::app::refusalReasonText(file), reason);
}

void ReasonTextsTest::missingSlotTipSaysWhetherItWasFound_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("gone") << int(ErrorKind::NotFound)
                          << QStringLiteral("音声が見つかりません: ファイルが見つかりません。");
    QTest::newRow("found, but too long")
        << int(ErrorKind::TooLong)
        << QStringLiteral("音声は見つかりましたが、合計が50秒を超えるため登録できません。");
}

void ReasonTextsTest::missingSlotTipSaysWhetherItWasFound() {
    QFETCH(int, kind);
    QFETCH(QString, firstLine);
    const QString tip = zelk::app::soundlessTip(
        zelk::SlotTable::Absence::refused("/d/b.wav: the detail", ErrorKind(kind)));
    // Only the first line is compared whole; lines between it and the closing detail are left
    // open.
    QCOMPARE(tip.section(QLatin1Char('\n'), 0, 0), firstLine);
    QVERIFY(tip.endsWith(QStringLiteral("/d/b.wav: the detail")));
}

void ReasonTextsTest::formatTextsNameTheReadableFormats() {
    const QString status = zelk::app::unsupportedStatusText();
    for (const zelk::SoundFormat& format : zelk::knownSoundFormats()) {
        const QString name = QString::fromUtf8(format.name.data(), qsizetype(format.name.size()));
        // Equality checks both ways: a readable format left out fails, and so does an unreadable
        // one that is listed.
        QVERIFY2(status.contains(name) == zelk::canRead(format), qPrintable(name));
    }
    // "のみ" means "only".
    QVERIFY(!status.contains(QStringLiteral("のみ")));
    // A "%" left over would be a placeholder such as %1 that was never filled.
    QVERIFY(!status.contains(QStringLiteral("%")));
    for (const QString& text : {zelk::app::usageText(), zelk::app::overlayText()}) {
        // Pins .wav as the first extension, straight after the ASCII parenthesis.
        QVERIFY2(text.contains(QStringLiteral("音声ファイル(.wav")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("PCM")), qPrintable(text));
    }
}

// The class is declared in a .cpp, so its moc code has to be included after it.
ZELK_WINDOW_TEST_MAIN(ReasonTextsTest)
#include "test_reason_texts.moc"
