// Reading a project for the list, without a window: the slots that would take the list past a
// bank's 50 seconds (or were saved as left out for want of room), the bank sounds that changed
// since and the files now shorter than their trim are taken as slots without their sound, each
// by its cause, and what the project said of them survives the next save and the recovery file.
#include "bank_fixture.hpp"
#include "core/project/project_file.hpp"
#include "core/source/sound_fingerprint.hpp"
#include "project/project_reading.hpp"
#include "project/project_saving.hpp"
#include "project/recovery_store.hpp"
#include "reason_texts.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"

#include <QDir>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zelk::ErrorKind;
using zelk::app::readProjectForList;
namespace project = zelk::project;

constexpr std::int64_t kSecond = 24000;

TEST(ProjectReading, SlotsPastFiftySecondsAreKeptWithoutRoomAndTheOthersTaken) {
    zelktest::TempDir dir;
    project::Project saved;
    for (const std::int64_t seconds : {30, 30, 10, 11}) {
        const std::string wav = dir.file(std::to_string(saved.filledSlots.size()) + ".wav");
        zelktest::writeSineWav(wav, seconds * kSecond);
        saved.filledSlots.push_back({wav, -1, {}, std::nullopt});
    }
    const std::string path = dir.file("set.zsc");
    project::saveProject(path, saved);

    const zelk::app::ProjectReading reading = readProjectForList(path, {});
    ASSERT_TRUE(reading.ok());
    const zelk::SlotTable& table = reading.table;
    ASSERT_EQ(table.file_total_number(), 4);
    EXPECT_EQ(table.file_total_size(), 40 * kSecond);
    const std::vector<bool> withoutRoom = {false, true, false, true};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(table.row(k).lacksRoom(), withoutRoom[static_cast<std::size_t>(k)]);
        EXPECT_FALSE(table.row(k).isMissing());
    }
    EXPECT_EQ(*table.row(1).absence,
              zelk::SlotTable::Absence::noRoom(
                  dir.file("1.wav") + ": its 30.00 s would take the total past 50 seconds"));
    ASSERT_EQ(reading.missing.size(), 2u);
    EXPECT_EQ(reading.missing[1].path, dir.file("3.wav"));

    // Saved again, the list is the project it was read from, with the slots left out for want
    // of room saved as such.
    saved.filledSlots[1].noRoom = true;
    saved.filledSlots[3].noRoom = true;
    EXPECT_EQ(zelk::app::projectOf(table, reading.options), saved);
}

TEST(ProjectReading, AChangedBankSoundIsKeptWithItsCauseAndWhatTheProjectSaidOfIt) {
    zelktest::TempDir dir;
    const std::string bank = dir.file("old.mid");
    const std::vector<std::uint8_t> first = zelktest::codeRun(5000);
    const std::vector<std::uint8_t> second = zelktest::codeRun(7000, 30);
    zelktest::writeBank(bank, {first, second});
    const zelk::SoundFingerprint secondPrint = zelk::fingerprintOf(second);
    // Sound 0 as a project of before the fingerprints names it: by its number alone.
    project::Project saved;
    saved.filledSlots = {{bank, 0, {}, std::nullopt}, {bank, 1, {}, secondPrint}};
    const std::string path = dir.file("set.zsc");
    project::saveProject(path, saved);
    zelktest::writeBank(bank, {first, zelktest::codeRun(7000, 31)});

    const zelk::app::ProjectReading reading = readProjectForList(path, {});
    ASSERT_TRUE(reading.ok());
    ASSERT_EQ(reading.table.file_total_number(), 2);
    EXPECT_FALSE(reading.table.row(0).isMissing());
    ASSERT_TRUE(reading.table.row(1).isWithout(zelk::SlotTable::Absence::Cause::Changed));
    EXPECT_EQ(reading.table.missingCount(), 0);
    const zelk::SlotTable::Absence& why = *reading.table.row(1).absence;
    EXPECT_EQ(why.kind, ErrorKind::BankSoundChanged);
    EXPECT_EQ(why.reason,
              bank + ": sound 1 is not the sound slot 1 was saved with (it has changed since)");
    const QString listTip = zelk::app::soundlessTip(why, 1);
    EXPECT_TRUE(listTip.startsWith(QStringLiteral("バンクの音声が変わっています（#01）。")))
        << listTip.toStdString();
    const QString statusTip = zelk::app::intakeTip(0, reading.missing);
    EXPECT_TRUE(statusTip.contains(QString::fromStdString(bank) +
                                   QStringLiteral(" #01: バンクの音声が変わっています。")))
        << statusTip.toStdString();

    // The recovery file, written as the window writes it, keeps the recorded fingerprint of the
    // changed sound and gains one for the sound that was read.
    const QString folder = QString::fromStdString(dir.file("recovery"));
    ASSERT_TRUE(QDir().mkpath(folder));
    zelk::app::RecoveryFile recovery(folder);
    recovery.write(zelk::app::projectOf(reading.table, reading.options), path);
    const project::Project recovered = project::readProject(recovery.path().toStdString());
    project::Project expected = saved;
    expected.filledSlots[0].fingerprint = zelk::fingerprintOf(first);
    EXPECT_EQ(recovered, expected);
}

TEST(ProjectReading, ASlotSavedWithoutRoomStaysOutAndTheOthersAreAsSaved) {
    // Saved with slot 0 left out for want of room, not slot 1 as slot order would decide.
    zelktest::TempDir dir;
    project::Project saved;
    for (const std::int64_t seconds : {30, 30}) {
        const std::string wav = dir.file(std::to_string(saved.filledSlots.size()) + ".wav");
        zelktest::writeSineWav(wav, seconds * kSecond);
        saved.filledSlots.push_back({wav, -1, {}, std::nullopt});
    }
    saved.filledSlots[0].noRoom = true;
    const std::string path = dir.file("set.zsc");
    project::saveProject(path, saved);

    const zelk::app::ProjectReading reading = readProjectForList(path, {});
    ASSERT_TRUE(reading.ok());
    EXPECT_TRUE(reading.table.row(0).lacksRoom());
    EXPECT_TRUE(reading.table.row(1).hasSound());
    EXPECT_EQ(zelk::app::projectOf(reading.table, reading.options), saved);
    // Said as no room, not as a sound too long for a bank (each is 30 s).
    const QString tip = zelk::app::intakeTip(0, reading.missing);
    EXPECT_TRUE(tip.contains(QStringLiteral("合計が50秒を超えるため登録できません")))
        << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("音声が50秒を超えています"))) << tip.toStdString();
}

TEST(ProjectReading, AFileShorterThanItsTrimKeepsItsSlotWithoutItsSound) {
    zelktest::TempDir dir;
    const std::string a = dir.file("a.wav");
    const std::string b = dir.file("b.wav");
    zelktest::writeSineWav(a, kSecond);
    zelktest::writeSineWav(b, kSecond);
    project::Project saved;
    saved.filledSlots = {{a, -1, {}, std::nullopt}, {b, -1, {}, std::nullopt}};
    saved.filledSlots[1].edits.trimStart = 100;
    saved.filledSlots[1].edits.trimEnd = 20000;
    const std::string path = dir.file("set.zsc");
    project::saveProject(path, saved);
    zelktest::writeSineWav(b, kSecond / 2); // edited elsewhere, now ending before the trim

    const zelk::app::ProjectReading reading = readProjectForList(path, {});
    ASSERT_TRUE(reading.ok());
    ASSERT_EQ(reading.table.file_total_number(), 2);
    EXPECT_TRUE(reading.table.row(0).hasSound());
    const zelk::SlotTable::Row& shortened = reading.table.row(1);
    ASSERT_TRUE(shortened.isWithout(zelk::SlotTable::Absence::Cause::PastEnd));
    EXPECT_FALSE(shortened.isMissing());
    EXPECT_EQ(shortened.source.edits, saved.filledSlots[1].edits);
    EXPECT_TRUE(
        zelk::app::soundlessTip(*shortened.absence)
            .startsWith(QStringLiteral("音声は見つかりましたが、トリミングの範囲より短く")));
    EXPECT_EQ(zelk::app::projectOf(reading.table, reading.options), saved);
}

} // namespace
