#pragma once

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Items 0 .. count - 1 worked on by a few threads of their own, a few items
// ahead of the one taken, and taken one by one in order: whatever is made of
// them in order comes out the same however many threads worked on them.
template <typename TResult> class TOrderedWorkers
{
public:
    using TWork = std::function<TResult(int item)>;

    // `work` is called on the workers' threads, for different items at once.
    TOrderedWorkers(int count, int threads, TWork work)
        : FWork(std::move(work)), FDone(size_t(count)), FErrors(size_t(count)), FAhead(2 * std::max(1, threads))
    {
        for (int t = 0; t < std::max(1, threads); ++t)
            FThreads.emplace_back([this] { Work(); });
    }
    // Starts no more items and waits for those under way.
    ~TOrderedWorkers()
    {
        {
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FChanged.notify_all();
        for (std::thread& thread : FThreads)
            thread.join();
    }
    TOrderedWorkers(const TOrderedWorkers&) = delete;
    TOrderedWorkers& operator=(const TOrderedWorkers&) = delete;

    // Waits for the next item and returns what its work made; rethrows what it threw.
    TResult TakeNext()
    {
        std::unique_lock lock(FMutex);
        const size_t item = size_t(FTaken);
        FChanged.wait(lock, [&] { return FDone[item].has_value() || FErrors[item]; });
        ++FTaken;
        FChanged.notify_all();
        if (FErrors[item])
            std::rethrow_exception(FErrors[item]);
        TResult result = std::move(*FDone[item]);
        FDone[item].reset();
        return result;
    }

private:
    void Work()
    {
        std::unique_lock lock(FMutex);
        while (true) {
            FChanged.wait(lock, [&] {
                return FStopping || FNext >= int(FDone.size()) || FNext < FTaken + FAhead;
            });
            if (FStopping || FNext >= int(FDone.size()))
                return;
            const int item = FNext++;
            lock.unlock();
            std::optional<TResult> result;
            std::exception_ptr error;
            try {
                result = FWork(item);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            FDone[size_t(item)] = std::move(result);
            FErrors[size_t(item)] = error;
            FChanged.notify_all();
        }
    }

    TWork FWork;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<std::optional<TResult>> FDone;
    std::vector<std::exception_ptr> FErrors;
    const int FAhead; // items started beyond the next to be taken
    int FNext = 0;    // the next item to start
    int FTaken = 0;
    bool FStopping = false;
    std::vector<std::thread> FThreads;
};
