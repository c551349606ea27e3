// The counters under the list, for the frame counts and file counts at their edges.
#include "counter_texts.hpp"

#include <QtTest>

using zelk::app::fileCounterText;
using zelk::app::timeCounterText;

class CounterTextsTest : public QObject {
    Q_OBJECT

  private slots:
    // Frames count at 24000 a second and halves round up: 120 frames are 0.005 s, shown as 00.01,
    // and 3000 are 0.125 s, shown as 00.13. One frame short of the limit, 1199999, already reads
    // 50.00.
    void seconds_data() {
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<QString>("counter");
        const std::pair<qint64, const char*> cases[] = {
            {0, "00.00"},     {1, "00.00"},     {12, "00.00"},      {120, "00.01"},
            {360, "00.02"},   {1080, "00.05"},  {3000, "00.13"},    {3240, "00.14"},
            {36000, "01.50"}, {42000, "01.75"}, {1199999, "50.00"}, {1200000, "50.00"},
        };
        for (const auto& [frames, seconds] : cases) {
            QTest::addRow("%lld", static_cast<long long>(frames))
                << frames << QString::fromUtf8(seconds) + QStringLiteral("/50.00[秒]");
        }
    }
    void seconds() {
        QFETCH(qint64, frames);
        QFETCH(QString, counter);
        QCOMPARE(timeCounterText(frames), counter);
    }

    // Counts below ten are padded to two digits, and a full list reads 32/32.
    void files() {
        QCOMPARE(fileCounterText(0), QStringLiteral("00/32[ファイル]"));
        QCOMPARE(fileCounterText(7), QStringLiteral("07/32[ファイル]"));
        QCOMPARE(fileCounterText(32), QStringLiteral("32/32[ファイル]"));
    }
};

// Runs without a GUI application, as both functions only make text.
QTEST_GUILESS_MAIN(CounterTextsTest)
#include "test_counter_texts.moc"
