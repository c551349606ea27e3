// The process's end never waits without limit: a worker stuck in a call that never returns (a
// read of a named pipe nobody writes stands for a folder on a mount that no longer answers) is
// left behind after a bounded wait, and the process ends. Each case runs this program again as
// a child, which must end by itself; the parent's wait is only a guard against a hang.
#include "core/thread/owned_threads.hpp"
#include "jobs/job_service.hpp"
#include "temp_dir.hpp"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest/QtTest>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kCaseVariable = "ZELK_EXIT_WAIT_CASE";
constexpr const char* kPipeVariable = "ZELK_EXIT_WAIT_PIPE";

/// Blocks until somebody opens the pipe for writing: nobody does.
void readThePipe() {
    const int fd = ::open(std::getenv(kPipeVariable), O_RDONLY);
    if (fd >= 0) {
        ::close(fd);
    }
}

void waitUntil(const std::atomic<int>& count, int wanted) {
    while (count.load() < wanted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// The child: sets up workers that never end, then ends as a program does, through exit().
int runChild(int argc, char** argv, const std::string& which) {
    std::atomic<int> stuck = 0;
    if (which == "owned") {
        for (int k = 0; k < 2; ++k) {
            zelk::thread::startOwnedThread([&stuck] {
                ++stuck;
                readThePipe();
            });
        }
        zelk::thread::startOwnedThread([] {}); // one that ends, joined on the way
        waitUntil(stuck, 2);
        return 0;
    }
    QCoreApplication app(argc, argv);
    auto* service = new zelk::app::JobService(std::cerr, nullptr);
    // A bank written to the hung mount (which a closing window waits for, within the limit)
    // and a reading left running beside it.
    zelk::app::JobService::JobId bank = 0;
    for (const auto kind : {zelk::app::JobKind::BuildBank, zelk::app::JobKind::ReadPaths}) {
        const auto id = service->start<int>(
            kind,
            [&stuck](zelk::app::JobContext&) {
                ++stuck;
                readThePipe();
                return 0;
            },
            [](const zelk::app::JobOutcome<int>&) {});
        bank = kind == zelk::app::JobKind::BuildBank ? id : bank;
    }
    waitUntil(stuck, 2);
    service->finishNow(bank); // what a closing window does with its export
    delete service;
    return 0;
}

} // namespace

class ExitWaitsTest : public QObject {
    Q_OBJECT

  private slots:
    void stuckWorkersNeverKeepTheProcessAlive_data();
    void stuckWorkersNeverKeepTheProcessAlive();
    void endedThreadsAreJoined();
};

void ExitWaitsTest::stuckWorkersNeverKeepTheProcessAlive_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("owned threads") << QStringLiteral("owned");
    QTest::newRow("window's jobs, a bank among them") << QStringLiteral("jobs");
}

void ExitWaitsTest::stuckWorkersNeverKeepTheProcessAlive() {
    QFETCH(QString, which);
    zelktest::TempDir dir;
    const std::string pipe = dir.file("hung");
    QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kCaseVariable, which);
    environment.insert(kPipeVariable, QString::fromStdString(pipe));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer took;
    took.start();
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    const bool ended = child.waitForFinished(60000); // a guard: only a hang gets near it
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(ended, "the process hung on its stuck workers");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    qInfo("the child ended after %lld ms", static_cast<long long>(took.elapsed()));
}

void ExitWaitsTest::endedThreadsAreJoined() {
    std::atomic<int> ran = 0;
    for (int k = 0; k < 3; ++k) {
        zelk::thread::startOwnedThread([&ran] { ++ran; });
    }
    QVERIFY(zelk::thread::waitForOwnedWork(std::chrono::seconds(20)));
    QCOMPARE(ran.load(), 3);
    QCOMPARE(zelk::thread::runningOwnedThreads(), 0);
}

int main(int argc, char** argv) {
    if (const char* which = std::getenv(kCaseVariable)) {
        return runChild(argc, argv, which);
    }
    QCoreApplication app(argc, argv);
    ExitWaitsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exit_waits.moc"
