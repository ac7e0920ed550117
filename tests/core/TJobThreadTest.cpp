#include "core/TJobThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The thread hands its news over through the starting thread's event loop.
QCoreApplication& Application()
{
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// A job of `Steps` steps; each waits for a permit from the test, looking for a
// stop meanwhile, and the last may fail.
class TSteppedJob : public TJob
{
public:
    explicit TSteppedJob(int steps, int permits = 0) : Steps(steps), Gate(permits) {}

    void Run(TJobReporter& reporter) override
    {
        Thread = std::this_thread::get_id();
        for (int step = 0; step < Steps; ++step) {
            reporter.Progress(step, Steps);
            Reached = step;
            while (!Gate.try_acquire_for(1ms)) {
                if (reporter.Stopping()) {
                    Stopped = true;
                    Ended = true;
                    return;
                }
            }
        }
        Ended = true;
        if (!Failure.empty())
            throw std::runtime_error(Failure);
    }

    const int Steps;
    std::counting_semaphore<1 << 20> Gate;
    std::string Failure;
    std::thread::id Thread;
    std::atomic<int> Reached = -1;
    std::atomic<bool> Stopped = false;
    std::atomic<bool> Ended = false;
};

class JobThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application();
        QObject::connect(&FThread, &TJobThread::Progress, [this](qint64 done, qint64 total) {
            EXPECT_EQ(std::this_thread::get_id(), FMain);
            FProgress.push_back(QString("%1/%2").arg(done).arg(total));
        });
        QObject::connect(&FThread, &TJobThread::Finished, [this](const QString& error) {
            EXPECT_EQ(std::this_thread::get_id(), FMain);
            EXPECT_FALSE(FThread.Running());
            FEnds.push_back(error);
        });
    }

    // Serves events until the job has been told to have ended, for at most 10 s.
    void WaitForTheEnd()
    {
        QEventLoop loop;
        QObject::connect(&FThread, &TJobThread::Finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10s, &loop, &QEventLoop::quit);
        if (FThread.Running())
            loop.exec();
    }

    const std::thread::id FMain = std::this_thread::get_id();
    TJobThread FThread;
    std::vector<QString> FProgress;
    std::vector<QString> FEnds;
};

TEST_F(JobThreadTest, JobRunsOnTheWorkerAndItsNewsArriveOnTheStartingThread)
{
    TSteppedJob job(3, 3);
    FThread.Start(job);
    EXPECT_TRUE(FThread.Running());
    WaitForTheEnd();
    EXPECT_NE(job.Thread, FMain);
    ASSERT_FALSE(FProgress.empty());
    EXPECT_EQ(FProgress.back(), "2/3");
    EXPECT_EQ(FEnds, std::vector<QString>{""});
    EXPECT_FALSE(job.Stopped);

    // The thread takes the next job once the first has ended.
    TSteppedJob failing(1, 1);
    failing.Failure = "Cannot open /data/missing.eyd";
    FThread.Start(failing);
    WaitForTheEnd();
    EXPECT_EQ(FEnds, (std::vector<QString>{"", "Cannot open /data/missing.eyd"}));
}

// Reports that come faster than the starting thread is told of them are
// merged into the latest, so a fast job cannot flood the window's event queue;
// the last is told before the end.
TEST_F(JobThreadTest, ProgressNotYetTakenIsMergedIntoTheLatest)
{
    TSteppedJob job(1000, 1000);
    FThread.Start(job);
    while (!job.Ended)
        std::this_thread::sleep_for(1ms);
    WaitForTheEnd();
    EXPECT_EQ(FProgress, std::vector<QString>{"999/1000"});
    EXPECT_EQ(FEnds, std::vector<QString>{""});
}

TEST_F(JobThreadTest, CancelAndWaitReturnsOnceTheEndIsTold)
{
    TSteppedJob job(5, 2);
    FThread.Start(job);
    // The job is held at its third step until it is asked to stop.
    while (job.Reached < 2)
        std::this_thread::sleep_for(1ms);
    FThread.CancelAndWait();
    EXPECT_TRUE(job.Stopped);
    EXPECT_FALSE(FThread.Running());
    EXPECT_EQ(FEnds, std::vector<QString>{""});
    FThread.CancelAndWait(); // nothing running: returns at once
    EXPECT_EQ(FEnds.size(), 1u);
}

TEST_F(JobThreadTest, GoingAwayWhileAJobRunsStopsItAndWaitsForIt)
{
    TSteppedJob job(5);
    bool told = false;
    {
        TJobThread thread;
        QObject::connect(&thread, &TJobThread::Finished, [&told] { told = true; });
        thread.Start(job);
        while (job.Reached < 0)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(job.Stopped);
    EXPECT_TRUE(job.Ended);
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

TEST(JobReporterTest, StopsOnCancelOrOnItsOwnRequest)
{
    bool interrupted = false;
    TJobReporter reporter({}, [&interrupted] { return interrupted; });
    EXPECT_FALSE(reporter.Stopping());
    interrupted = true;
    EXPECT_TRUE(reporter.Stopping());

    TJobReporter cancelled;
    reporter.Progress(1, 2); // nobody listening
    EXPECT_FALSE(cancelled.Stopping());
    cancelled.Cancel();
    EXPECT_TRUE(cancelled.Stopping());
}

} // namespace
