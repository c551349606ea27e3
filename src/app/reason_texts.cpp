/*
 * Words failures in Japanese for tooltips and the status line. Every path ends in one sentence
 * chosen by error kind or by the cause of a missing sound, and the tooltips add the core's English
 * text under a heading. The two-argument reasonText looks into that English text for facts worth
 * naming and falls back to the plain sentence for the kind. Slots without sound and refused files
 * share soundlessReason, so both are worded alike.
 */
#include "reason_texts.hpp"

#include "audio/cut_short.hpp"
#include "audio/sound_formats.hpp"
#include "path_text.hpp"
#include "translated_text.hpp"
#include "window_texts.hpp"

#include <QStringList>
#include <new>

namespace zelk::app {

namespace {

// The English text of the core, marked as such for a reader who reports a fault.
const char* const kDetailHeading = QT_TRANSLATE_NOOP("texts", "詳細:");

} // namespace

QString reasonText(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::NotFound:
        return texts::translated(QT_TRANSLATE_NOOP("texts", "ファイルが見つかりません。"));
    case ErrorKind::NoPermission:
        return texts::translated(
            QT_TRANSLATE_NOOP("texts", "ファイルへのアクセスが許可されていません。"));
    case ErrorKind::NotRegularFile:
        return texts::translated(QT_TRANSLATE_NOOP(
            "texts", "通常のファイルではありません(フォルダ・パイプ・デバイスなど)。"));
    case ErrorKind::NotWav:
        return texts::translated(QT_TRANSLATE_NOOP("texts", "WAVファイルではありません。"));
    case ErrorKind::NotSoundFile:
        return texts::translated(QT_TRANSLATE_NOOP(
            "texts", "対応している音声ファイルでもサンプルバンクでもありません。"));
    case ErrorKind::NotItsFormat:
        return texts::translated(
            QT_TRANSLATE_NOOP("texts", "ファイルの中身が拡張子の示す形式ではありません。"));
    case ErrorKind::FormatUnavailable:
        return texts::translated(QT_TRANSLATE_NOOP(
            "texts", "この形式の読み込みは、このビルドの音声ライブラリでは使えません。"));
    case ErrorKind::Unsupported:
        return texts::translated(
            QT_TRANSLATE_NOOP("texts", "対応していない形式の音声ファイルです。"));
    case ErrorKind::Damaged:
        return texts::translated(
            QT_TRANSLATE_NOOP("texts", "ファイルが壊れているため読み込めません。"));
    case ErrorKind::TooLong:
        return texts::translated(QT_TRANSLATE_NOOP("texts", "音声が50秒を超えています。"));
    case ErrorKind::NotBank:
        return texts::translated(QT_TRANSLATE_NOOP(
            "texts", "サンプルを埋め込んだMIDIファイルではないか、壊れています。"));
    case ErrorKind::OutputIsInput:
        return texts::translated(QT_TRANSLATE_NOOP(
            "texts",
            "出力先がリストに登録した音声ファイルそのものです。別のファイル名を選んで下さい。"));
    case ErrorKind::CannotWrite:
        return texts::translated(QT_TRANSLATE_NOOP(
            "texts", "ファイルを書き込めません。空き容量と書き込みの権限を確認して下さい。"));
    case ErrorKind::NotProject:
        return texts::translated(
            QT_TRANSLATE_NOOP("texts", "プロジェクトファイルではないか、壊れています。"));
    case ErrorKind::ProjectTooNew:
        return texts::translated(QT_TRANSLATE_NOOP("texts", "作成したバージョンが新しすぎます。"));
    case ErrorKind::BankSoundChanged:
        return texts::translated(QT_TRANSLATE_NOOP("texts", "バンクの音声が変わっています。"));
    case ErrorKind::TrimPastEnd:
        return texts::translated(
            QT_TRANSLATE_NOOP("texts", "トリミングの範囲が音声の長さを超えています。"));
    // Listed by name with no default, so the compiler can warn when a new kind has no sentence. It
    // leaves the switch for the general text below.
    case ErrorKind::Other:
        break;
    }
    return texts::translated(QT_TRANSLATE_NOOP("texts", "予期しないエラーが発生しました。"));
}

QString reasonText(ErrorKind kind, const std::string& detail) {
    if (kind == ErrorKind::Damaged) {
        // The frame counts exist only inside the English text, so they are parsed out of it. If
        // the text does not hold them, the general sentence for damaged files is used.
        if (const auto cut = cutShortIn(detail)) {
            // The Japanese order puts %2 before %1, but arg fills the lowest number first: held
            // goes to %1, promised to %2. With 100 held of 400 promised it reads
            // 400フレームのうち100フレーム.
            return texts::translated(
                       QT_TRANSLATE_NOOP("texts", "ファイルが途中で切れています（ヘッダーの%"
                                                  "2フレームのうち%1フレームしかありません）。"))
                .arg(cut->held)
                .arg(cut->promised);
        }
    }
    if (kind == ErrorKind::NotWav || kind == ErrorKind::NotItsFormat) {
        if (const auto mismatch = formatMismatchIn(detail)) {
            // Both names are passed in one arg call, so text inserted for %1 is not searched again
            // for %2.
            return texts::translated(
                       QT_TRANSLATE_NOOP("texts", "%1ファイルではありません（%2のデータです）。"))
                .arg(QString::fromStdString(mismatch->expected),
                     QString::fromStdString(mismatch->held));
        }
    }
    return reasonText(kind);
}

ErrorKind kindOf(const std::exception& e) {
    // Needs the exception by reference to its real type; one that is not an Error, std::bad_alloc
    // included, gives Other.
    if (const auto* error = dynamic_cast<const Error*>(&e)) {
        return error->kind();
    }
    return ErrorKind::Other;
}

QString failureTip(const std::exception& e) {
    // Memory failure is tested first, because kindOf would give Other for it and the tip would
    // call it an unexpected error.
    const QString reason =
        dynamic_cast<const std::bad_alloc*>(&e) != nullptr
            ? texts::translated(QT_TRANSLATE_NOOP("texts", "メモリが足りません。"))
            : reasonText(kindOf(e), e.what());
    return reason + QLatin1Char('\n') + texts::translated(kDetailHeading) + QLatin1Char(' ') +
           textOf(e.what());
}

namespace {

/// Why a slot is without its sound, one sentence: found but kept out (no room, or shorter than
/// its trim), its bank's sound changed, or missing for the reason of its kind.
QString soundlessReason(const SlotTable::Absence& why, int bankSound, bool isMissingMarked) {
    // Only the Missing cause leaves the switch; the others return a full sentence of their own and
    // ignore isMissingMarked.
    switch (why.cause) {
    case SlotTable::Absence::Cause::NoRoom:
        // A sound that would not fit was found: only its length keeps it out.
        return texts::translated(QT_TRANSLATE_NOOP(
            "texts", "音声は見つかりましたが、合計が50秒を超えるため登録できません。"));
    case SlotTable::Absence::Cause::PastEnd:
        // The file is there, but shorter than the part of it the slot keeps.
        return texts::translated(QT_TRANSLATE_NOOP(
            "texts", "音声は見つかりましたが、トリミングの範囲より短くなっています。"));
    case SlotTable::Absence::Cause::Changed:
        // The bank is there, but not that sound: "not found" would send the user looking for it.
        return bankSound < 0
                   ? reasonText(ErrorKind::BankSoundChanged)
                   : texts::translated(
                         QT_TRANSLATE_NOOP("texts", "バンクの音声が変わっています（#%1）。"))
                         .arg(bankSound, 2, 10, QLatin1Char('0'));
    case SlotTable::Absence::Cause::Missing:
        break;
    }
    // The English reason is passed along, so a missing sound can also be worded by its cut-short
    // lengths or its mismatched format.
    const QString reason = reasonText(why.kind, why.reason);
    return isMissingMarked
               ? texts::translated(QT_TRANSLATE_NOOP("texts", "音声が見つかりません: ")) + reason
               : reason;
}

} // namespace

QString soundlessTip(const SlotTable::Absence& why, int bankSound) {
    return soundlessReason(why, bankSound, true) + QLatin1Char('\n') +
           texts::translated(kDetailHeading) + QLatin1Char(' ') + textOf(why.reason);
}

QString soundlessStatusText(const SlotTable& table) {
    using Cause = SlotTable::Absence::Cause;
    // The cause the user can mend least by waiting first: a file to put back before a sound to
    // choose again, before room to make.
    if (const int missing = table.soundlessCount(Cause::Missing); missing > 0) {
        return texts::translated(texts::kStatusMissingSounds).arg(missing);
    }
    if (const int changed = table.soundlessCount(Cause::Changed); changed > 0) {
        return texts::translated(texts::kStatusChangedSounds).arg(changed);
    }
    if (const int pastEnd = table.soundlessCount(Cause::PastEnd); pastEnd > 0) {
        return texts::translated(texts::kStatusPastEndSounds).arg(pastEnd);
    }
    // Reached without a test of its own, so a table where no slot lacks its sound would be worded
    // with a count of 0. Callers should ask only when some slot does.
    return texts::translated(texts::kStatusNoRoomSounds).arg(table.soundlessCount(Cause::NoRoom));
}

QString refusalReasonText(const RefusedFile& file) {
    // A cause takes precedence over `refusal`. The -1 leaves out the bank number, and false leaves
    // out the "not found" prefix.
    if (file.cause) {
        return soundlessReason({*file.cause, file.detail, file.kind}, -1, false);
    }
    // The two limits concern the list as a whole, so the file's own kind and detail play no part
    // in their sentences.
    switch (file.refusal) {
    case Refusal::ErrMany:
        return texts::translated(
            QT_TRANSLATE_NOOP("texts", "登録できる32ファイルを超えるため追加しませんでした。"));
    case Refusal::ErrBig:
        return texts::translated(
            QT_TRANSLATE_NOOP("texts", "合計が50秒を超えるため追加しませんでした。"));
    case Refusal::Err:
    case Refusal::None:
        break;
    }
    return reasonText(file.kind, file.detail);
}

QString intakeTip(int added, const std::vector<RefusedFile>& refused) {
    // Nothing refused means no tooltip, even when files were added.
    if (refused.empty()) {
        return {};
    }
    QStringList lines;
    if (added > 0) {
        lines << texts::translated(QT_TRANSLATE_NOOP("texts", "%1個のファイルを追加しました。"))
                     .arg(added);
    }
    for (const RefusedFile& file : refused) {
        // A dropped URL that names no local file arrives without a path.
        const QString name = file.path.empty()
                                 ? texts::translated(QT_TRANSLATE_NOOP(
                                       "texts", "(このコンピューター上にないファイル)"))
                                 : textOf(file.path);
        lines << name + QStringLiteral(": ") + refusalReasonText(file);
    }
    // The English texts follow as a block in the same order as the reasons above, so the nth
    // detail belongs to the nth file. With 2 added and 3 refused that makes 1 + 3 + 1 + 3 = 8
    // entries; with none added, 7.
    lines << texts::translated(kDetailHeading);
    for (const RefusedFile& file : refused) {
        lines << textOf(file.detail);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace zelk::app
