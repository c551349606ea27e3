// The file dialogs never freeze the window: they start only in a usable folder, remember one
// only when it is usable, and list any folder (/proc, a folder holding a named pipe) without
// opening a file in it. Anything that could block runs under a watchdog, so that a regression
// fails this program instead of hanging the test run.
#include "file_dialogs.hpp"
#include "folder_check.hpp"
#include "main_window.hpp"
#include "name_only_icon_provider.hpp"
#include "offscreen_test_main.hpp"
#include "scratch_mount.hpp"
#include "special_files.hpp"
#include "temp_dir.hpp"
#include "wav_fixture.hpp"
#include "window_harness.hpp"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace zelk::app;
using zelktest::TempDir;

namespace {

/// Ends the whole program with a failure when the scope is not left within `limit`: a call
/// blocked on a read cannot be interrupted from the test's own thread.
class HangWatchdog {
  public:
    explicit HangWatchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(60))
        : what_(std::move(what)), thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_changed_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "FAIL! hung: %s\n", what_.c_str());
                  std::fflush(stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    ~HangWatchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_one();
        thread_.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread thread_;
};

/// The names of the non-folder entries of `folder` that anything opened while it watched.
class OpenWatch {
  public:
    explicit OpenWatch(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 ||
            ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN) < 0) {
            qFatal("inotify on %s failed", qPrintable(folder));
        }
    }
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    QStringList opened() const {
        QStringList names;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (const char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & IN_ISDIR) == 0 && event->len > 0) {
                    names.push_back(QString::fromLocal8Bit(event->name));
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

  private:
    int fd_;
};

QSettings appSettings() {
    return QSettings(QStringLiteral("ZelkSampleConv"), QStringLiteral("ZelkSampleConv"));
}

void setRemembered(const QString& folder) {
    appSettings().setValue(QStringLiteral("dialogs/lastFolder"), folder);
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
             qPrintable(path));
}

/// A folder that holds what a careless listing blocks on or reads: named pipes, a device (a
/// link to /dev/zero, and a device node where this user may make one), a socket, and regular
/// files whose names do not tell their type, which Qt's own provider opens to look inside.
/// "take.wav" is the one sound.
void fillWithHazards(const TempDir& dir) {
    zelktest::makeSpecialFiles(dir.path(), ".wav");
    ::mknod(dir.file("null_device").c_str(), S_IFCHR | 0644, makedev(1, 3)); // root only
    writeFile(qs(dir.file("notes")), "written by hand\n");
    writeFile(qs(dir.file("dump.bin")), QByteArray(64, '\x7f'));
    writeFile(qs(dir.file("take.wav")), "RIFF");
}

QFileSystemModel* listOf(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) {
        qFatal("the dialog has no folder list");
    }
    return model;
}

/// The folders that a dialog's list finished listing (its entries and their types: Qt
/// announces a folder once the entries' details have been handed to the list). Made before
/// the dialog is shown, so that no announcement is missed.
class ListingWatch {
  public:
    explicit ListingWatch(QFileDialog& dialog) {
        QObject::connect(listOf(dialog), &QFileSystemModel::directoryLoaded, &receiver_,
                         [this](const QString& path) { listed_.push_back(path); });
    }
    bool waitFor(const QString& folder) {
        return QTest::qWaitFor([&] { return listed_.contains(folder); }, 30000);
    }

  private:
    QObject receiver_;
    QStringList listed_;
};

/// Runs an encoder that makes a fixture; false, with what it said, when it did not succeed.
bool encode(const QString& program, const QStringList& arguments) {
    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::MergedChannels);
    encoder.start(program, arguments);
    const bool done = encoder.waitForFinished(60000) &&
                      encoder.exitStatus() == QProcess::NormalExit && encoder.exitCode() == 0;
    if (!done) {
        qWarning("%s %s: %s %s", qPrintable(program), qPrintable(arguments.join(' ')),
                 qPrintable(encoder.errorString()), encoder.readAll().constData());
    }
    return done;
}

/// Answers the next modal file dialog as a user does: `typed` in its name field, then 開く.
/// Keeps what the dialog offered, for the test to look at.
class DialogAnswerer {
  public:
    explicit DialogAnswerer(QString typed) : typed_(std::move(typed)) {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* nameField =
                dialog == nullptr ? nullptr : dialog->findChild<QLineEdit*>("fileNameEdit");
            if (nameField == nullptr) {
                return;
            }
            poll_.stop();
            filters = dialog->nameFilters();
            selectedFilter = dialog->selectedNameFilter();
            nameField->setText(typed_);
            // As the 開く button does (QFileDialog's accept() is not public).
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll_.start(10);
    }

    QStringList filters;
    QString selectedFilter;

  private:
    QString typed_;
    QTimer poll_;
};

QStringList listedNames(QFileDialog& dialog, const QString& folder) {
    QFileSystemModel* model = listOf(dialog);
    const QModelIndex parent = model->index(folder);
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        names.push_back(model->index(row, 0, parent).data().toString());
    }
    return names;
}

} // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();

    void pseudoFileSystemFolders_data();
    void pseudoFileSystemFolders();
    void madeFolders();
    void anOrdinaryTmpfsStaysUsable();

    void rememberedFolder_data();
    void rememberedFolder();
    void aPseudoFolderIsNeverRemembered();
    void startFolder_data();
    void startFolder();
    void dialogsStartOnlyInAUsableFolder();

    void theDialogsIconProviderNeverOpensAFile();
    void theDialogListsAnyFolderAtOnce_data();
    void theDialogListsAnyFolderAtOnce();
    void ctrlOShowsTheDialogAtOnce_data();
    void ctrlOShowsTheDialogAtOnce();
    void ctrlOTakesSoundsOfOtherFormats();
    void theOpenDialogListsProjectsAtOnce();
    void projectSaveAsksBeforeReplacingTheNameItCompletes_data();
    void projectSaveAsksBeforeReplacingTheNameItCompletes();
    void theExportProposesAName();
};

void FileDialogsTest::init() {
    appSettings().clear();
}

void FileDialogsTest::pseudoFileSystemFolders_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("pseudo");
    QTest::newRow("proc") << "/proc" << true;
    QTest::newRow("a process's folder in proc") << "/proc/self/fd" << true;
    QTest::newRow("sysfs") << "/sys" << true;
    QTest::newRow("cgroup") << "/sys/fs/cgroup" << true;
    QTest::newRow("devices") << "/dev" << true;
    QTest::newRow("pseudo terminals") << "/dev/pts" << true;
    QTest::newRow("temporary folder") << QDir::tempPath() << false;
    QTest::newRow("home") << QDir::homePath() << false;
    QTest::newRow("root") << "/" << false;
}

void FileDialogsTest::pseudoFileSystemFolders() {
    QFETCH(QString, folder);
    QFETCH(bool, pseudo);
    if (!QFileInfo(folder).isDir()) {
        QSKIP("not on this machine");
    }
    QCOMPARE(isOnPseudoFileSystem(folder), pseudo);
    QCOMPARE(isUsableFolder(folder), !pseudo);
}

void FileDialogsTest::madeFolders() {
    TempDir dir;
    const QString folder = qs(dir.path());
    QVERIFY(QDir().mkpath(folder + "/gone"));
    QVERIFY(QDir().rmdir(folder + "/gone"));
    writeFile(folder + "/file.wav", "RIFF");
    QVERIFY(QFile::link(QStringLiteral("/proc"), folder + "/link_to_proc"));
    QVERIFY(QFile::link(folder, folder + "/link_to_folder"));

    QVERIFY(isUsableFolder(folder));
    QVERIFY(isUsableFolder(folder + "/link_to_folder"));
    QVERIFY(!isUsableFolder(QString()));
    QVERIFY(!isUsableFolder(folder + "/gone"));
    QVERIFY(!isUsableFolder(folder + "/file.wav"));
    QVERIFY(!isUsableFolder(folder + "/link_to_proc"));
}

void FileDialogsTest::anOrdinaryTmpfsStaysUsable() {
    TempDir dir;
    const zelktest::ScratchMount tmpfs(dir.path(), "size=64k");
    if (!tmpfs.error().empty()) {
        QSKIP(tmpfs.error().c_str());
    }
    QVERIFY(isUsableFolder(qs(dir.path())));
}

void FileDialogsTest::rememberedFolder_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("kept");
    QTest::newRow("proc") << "/proc" << false;
    QTest::newRow("sysfs") << "/sys" << false;
    QTest::newRow("deleted since") << "gone" << false;
    QTest::newRow("now a file") << "file" << false;
    QTest::newRow("an ordinary folder") << "folder" << true;
}

void FileDialogsTest::rememberedFolder() {
    QFETCH(QString, kind);
    QFETCH(bool, kept);
    TempDir dir;
    QString folder = kind;
    if (kind == "gone") {
        folder = qs(dir.file("gone"));
        QVERIFY(QDir().mkdir(folder) && QDir().rmdir(folder));
    } else if (kind == "file") {
        folder = qs(dir.file("was_a_folder"));
        writeFile(folder, "");
    } else if (kind == "folder") {
        folder = qs(dir.path());
    }
    setRemembered(folder);
    QCOMPARE(lastFolder(), kept ? folder : QString());
}

// The window once remembered /proc after an export to /proc/x.mid failed.
void FileDialogsTest::aPseudoFolderIsNeverRemembered() {
    TempDir dir;
    rememberFolderOf(qs(dir.file("bank.mid")));
    QCOMPARE(lastFolder(), qs(dir.path()));
    for (const char* path : {"/proc/x.mid", "/sys/x.mid", "/dev/x.mid", "/dev/shm/x.mid"}) {
        rememberFolderOf(QString::fromLatin1(path));
        QCOMPARE(lastFolder(), qs(dir.path()));
    }
    QCOMPARE(appSettings().value("dialogs/lastFolder").toString(), qs(dir.path()));
}

void FileDialogsTest::startFolder_data() {
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("firstSound");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("the remembered folder first") << "music" << "sounds/a.wav" << "music";
    QTest::newRow("proc remembered, no sounds") << "/proc" << "" << "home";
    QTest::newRow("proc remembered, a sound") << "/proc" << "sounds/a.wav" << "sounds";
    QTest::newRow("deleted, the sound's folder too") << "gone" << "gone/a.wav" << "home";
    QTest::newRow("deleted, a sound in sysfs") << "gone" << "/sys/a.wav" << "home";
    QTest::newRow("nothing at all") << "" << "" << "home";
    // clang-format on
}

void FileDialogsTest::startFolder() {
    QFETCH(QString, remembered);
    QFETCH(QString, firstSound);
    QFETCH(QString, expected);
    TempDir dir;
    QVERIFY(QDir().mkpath(qs(dir.file("music"))) && QDir().mkpath(qs(dir.file("sounds"))));
    const auto resolve = [&](const QString& token) {
        if (token == "home") {
            return QDir::homePath();
        }
        return token.isEmpty() || token.startsWith('/') ? token : qs(dir.file(token.toStdString()));
    };
    QCOMPARE(startFolderFor(resolve(remembered), resolve(firstSound)), resolve(expected));
}

void FileDialogsTest::dialogsStartOnlyInAUsableFolder() {
    TempDir dir;
    for (const QString& start : {QStringLiteral("/proc"), qs(dir.file("gone"))}) {
        QCOMPARE(makeOpenDialog(nullptr, start)->directory().absolutePath(), QDir::homePath());
        QCOMPARE(makeSaveDialog(nullptr, start)->directory().absolutePath(), QDir::homePath());
    }
    QCOMPARE(makeOpenDialog(nullptr, qs(dir.path()))->directory().absolutePath(), qs(dir.path()));
}

// Qt's own provider opens every regular file whose name leaves its type open ("notes"): in
// /proc that is /proc/kmsg, whose read never returns.
void FileDialogsTest::theDialogsIconProviderNeverOpensAFile() {
    TempDir dir;
    fillWithHazards(dir);
    const QString folder = qs(dir.path());
    const std::unique_ptr<QFileDialog> dialog = makeOpenDialog(nullptr, folder);
    QAbstractFileIconProvider* provider = dialog->iconProvider();
    QVERIFY(dynamic_cast<NameOnlyIconProvider*>(provider) != nullptr);

    const OpenWatch watch(folder);
    QStringList types;
    {
        const HangWatchdog watchdog("the icon provider on a folder holding named pipes");
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        QVERIFY(entries.size() >= 8);
        for (const QFileInfo& entry : entries) {
            provider->icon(entry);
            types.push_back(entry.fileName() + '=' + provider->type(entry));
        }
    }
    QCOMPARE(watch.opened(), QStringList());
    const QString wavType = QMimeDatabase().mimeTypeForName("audio/x-wav").comment();
    QVERIFY2(types.contains("take.wav=" + wavType), qPrintable(types.join(", ")));
    QVERIFY2(types.contains("folder.wav=" + QFileIconProvider().type(QFileInfo(folder))),
             qPrintable(types.join(", ")));
}

void FileDialogsTest::theDialogListsAnyFolderAtOnce_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expectedEntry");
    // clang-format off
    QTest::newRow("a folder holding named pipes") << "hazards" << "take.wav";
    // Entered by the user, not started in: /proc/kmsg blocks the first reader that finds the
    // kernel's log already read.
    QTest::newRow("proc") << "/proc" << "self";
    QTest::newRow("sysfs") << "/sys/kernel" << "mm";
    QTest::newRow("devices") << "/dev" << "pts";
    // clang-format on
}

void FileDialogsTest::theDialogListsAnyFolderAtOnce() {
    QFETCH(QString, target);
    QFETCH(QString, expectedEntry);
    TempDir dir;
    fillWithHazards(dir);
    if (target == "hazards") {
        target = qs(dir.path());
    }
    if (!QFileInfo(target).isDir()) {
        QSKIP("not on this machine");
    }
    const OpenWatch watch(qs(dir.path()));
    const HangWatchdog watchdog(("the open dialog listing " + target).toStdString());
    const std::unique_ptr<QFileDialog> dialog = makeOpenDialog(nullptr, qs(dir.path()));
    ListingWatch listing(*dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->setDirectory(target);
    QVERIFY2(listing.waitFor(target), qPrintable(target));
    QVERIFY2(listedNames(*dialog, target).contains(expectedEntry),
             qPrintable(listedNames(*dialog, target).join(", ")));
    QCOMPARE(watch.opened(), QStringList());
}

void FileDialogsTest::ctrlOShowsTheDialogAtOnce_data() {
    QTest::addColumn<QString>("remembered");
    QTest::newRow("proc") << "/proc";
    QTest::newRow("a folder deleted since") << "gone";
    QTest::newRow("a folder holding named pipes") << "hazards";
}

void FileDialogsTest::ctrlOShowsTheDialogAtOnce() {
    QFETCH(QString, remembered);
    TempDir dir;
    fillWithHazards(dir);
    if (remembered == "gone") {
        remembered = qs(dir.file("gone"));
        QVERIFY(QDir().mkdir(remembered) && QDir().rmdir(remembered));
    } else if (remembered == "hazards") {
        remembered = qs(dir.path());
    }

    // The real open dialog, shown without a nested event loop so that the test can watch it.
    // Owned by the window, its parent.
    QPointer<QFileDialog> shown;
    std::unique_ptr<ListingWatch> listing;
    std::ostringstream diag;
    MainWindow window(
        [](QWidget*, const QString&, const QString&) { return std::optional<QString>(); }, diag,
        [&](QWidget* parent, const QString& startFolder) {
            shown = makeOpenDialog(parent, startFolder).release();
            listing = std::make_unique<ListingWatch>(*shown);
            shown->show();
            return QStringList();
        });
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    setRemembered(remembered);

    const HangWatchdog watchdog(("Ctrl+O with " + remembered + " remembered").toStdString());
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(shown != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QString folder = shown->directory().absolutePath();
    if (remembered == qs(dir.path())) {
        QCOMPARE(folder, remembered);
    } else {
        QVERIFY2(isUsableFolder(folder), qPrintable(folder));
    }
    QVERIFY2(listing->waitFor(folder), qPrintable(folder));
    if (remembered == qs(dir.path())) {
        QVERIFY(listedNames(*shown, folder).contains("take.wav"));
    }
}

// A FLAC and an MP3 chosen in the real open dialog fill slots as WAV files do. The MP3 carries
// its encoder's tag, so it decodes to exactly the WAV's length: no padding at either end.
void FileDialogsTest::ctrlOTakesSoundsOfOtherFormats() {
    TempDir dir;
    const QString wav = qs(dir.file("tone.wav"));
    zelktest::writeSineWav(wav.toStdString(), 44100, 44100);
    const QString flac = qs(dir.file("tone.flac"));
    const QString mp3 = qs(dir.file("tone.mp3"));
    QVERIFY(encode("sox", {wav, flac}));
    QVERIFY(encode("ffmpeg", {"-loglevel", "error", "-y", "-i", wav, "-c:a", "libmp3lame", "-b:a",
                              "192k", mp3}));
    setRemembered(qs(dir.path()));

    std::ostringstream diag;
    MainWindow window(
        [](QWidget*, const QString&, const QString&) { return std::optional<QString>(); }, diag,
        askOpenPaths);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const HangWatchdog watchdog("Ctrl+O choosing a FLAC and an MP3");
    DialogAnswerer answer(QStringLiteral("\"tone.flac\" \"tone.mp3\""));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(zelktest::waitForIntake(window));

    const zelk::SlotTable& table = window.slotTable();
    QCOMPARE(table.file_total_number(), 2);
    QCOMPARE(table.row(0).path, flac.toStdString());
    QCOMPARE(table.row(0).sec, std::string("1.00"));
    QCOMPARE(table.row(1).path, mp3.toStdString());
    QCOMPARE(table.row(1).sec, std::string("1.00"));
    QCOMPARE(table.file_sizes()[0], table.file_sizes()[1]);

    // Sounds of every readable format beside banks and projects, the default; the other choices
    // after it.
    QCOMPARE(answer.filters.size(), 6);
    QCOMPARE(answer.selectedFilter, answer.filters[0]);
    const QString soundsAndBanks = answer.filters[0];
    const QString sounds = answer.filters[1];
    QVERIFY2(soundsAndBanks.startsWith(
                 QStringLiteral("音声ファイル・サンプルバンク・プロジェクト (*.wav *.WAV ")) &&
                 soundsAndBanks.endsWith(QStringLiteral(" *.mid *.MID *.zsc)")),
             qPrintable(soundsAndBanks));
    QVERIFY2(sounds.startsWith(QStringLiteral("音声ファイル (*.wav *.WAV ")), qPrintable(sounds));
    for (const QString& pattern : {QStringLiteral(" *.flac "), QStringLiteral(" *.mp3 ")}) {
        QVERIFY2(soundsAndBanks.contains(pattern), qPrintable(soundsAndBanks));
        QVERIFY2((sounds.chopped(1) + ' ').contains(pattern), qPrintable(sounds));
    }
    QCOMPARE(answer.filters.mid(2), QStringList({QStringLiteral("WAVファイル (*.wav *.WAV)"),
                                                 QStringLiteral("サンプルバンク (*.mid *.MID)"),
                                                 QStringLiteral("プロジェクト (*.zsc)"),
                                                 QStringLiteral("すべてのファイル (*)")}));
}

// Ctrl+O's default filter: a project is there to open without changing the filter first.
void FileDialogsTest::theOpenDialogListsProjectsAtOnce() {
    TempDir dir;
    zelktest::writeSineWav(dir.file("take.wav"), 2400);
    writeFile(qs(dir.file("set.zsc")), "{}");
    writeFile(qs(dir.file("notes.txt")), "words");
    const HangWatchdog watchdog("the open dialog listing a project");
    const std::unique_ptr<QFileDialog> dialog = makeOpenDialog(nullptr, qs(dir.path()));
    ListingWatch listing(*dialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(listing.waitFor(qs(dir.path())));
    QTRY_COMPARE(listedNames(*dialog, qs(dir.path())),
                 QStringList({QStringLiteral("set.zsc"), QStringLiteral("take.wav")}));
}

void FileDialogsTest::projectSaveAsksBeforeReplacingTheNameItCompletes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("asked");
    // clang-format off
    QTest::newRow("a dot in the name, the project there") << "take.1" << "take.1.zsc" << true;
    QTest::newRow("a dot in the name, none there")        << "new.1"  << "new.1.zsc"  << false;
    QTest::newRow("typed in full, the project there")      << "take.1.zsc" << "take.1.zsc" << true;
    QTest::newRow("no suffix, none there")                << "set"    << "set.zsc"    << false;
    QTest::newRow("the suffix in capitals")               << "SET.ZSC" << "SET.ZSC"   << false;
    // clang-format on
}

// "take.1" is saved as "take.1.zsc": the dialog asks before it replaces that file, as it asks
// for a name typed in full, and a "no" leaves the dialog open and the file as it was.
void FileDialogsTest::projectSaveAsksBeforeReplacingTheNameItCompletes() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, asked);
    TempDir dir;
    writeFile(qs(dir.file("take.1.zsc")), "kept");
    const HangWatchdog watchdog(("saving a project as " + typed).toStdString());
    const std::unique_ptr<QFileDialog> dialog = makeProjectSaveDialog(nullptr, qs(dir.path()));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);

    // The question is modal: answered "no" from the event loop it runs.
    int questions = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) {
            ++questions;
            QVERIFY(box->text().contains(QStringLiteral("take.1.zsc")));
            box->button(QMessageBox::No)->click();
        }
    });
    answerer.start(10);
    QMetaObject::invokeMethod(dialog.get(), "accept");
    answerer.stop();

    QCOMPARE(questions, asked ? 1 : 0);
    QCOMPARE(dialog->result(), asked ? 0 : int(QDialog::Accepted));
    if (!asked) {
        QCOMPARE(dialog->selectedFiles(), QStringList(qs(dir.file(saved.toStdString()))));
    }
    QFile kept(qs(dir.file("take.1.zsc")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

void FileDialogsTest::theExportProposesAName() {
    QCOMPARE(suggestedBankName(QStringLiteral("/songs/live set.zsc")),
             QStringLiteral("live set.mid"));
    QCOMPARE(suggestedBankName(QStringLiteral("/songs/take.1.ZSC")), QStringLiteral("take.1.mid"));
    QCOMPARE(suggestedBankName(QString()), QString());
    TempDir dir;
    const std::unique_ptr<QFileDialog> dialog =
        makeSaveDialog(nullptr, qs(dir.path()), QStringLiteral("live set.mid"));
    QCOMPARE(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), QStringLiteral("live set.mid"));
    QCOMPARE(dialog->directory().absolutePath(), qs(dir.path()));
}

ZELK_WINDOW_TEST_MAIN(FileDialogsTest)
#include "test_file_dialogs.moc"
