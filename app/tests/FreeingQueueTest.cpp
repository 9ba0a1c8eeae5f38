/*
 * Checks that objects handed to the queue are destroyed in order, on another thread, and that none
 * is lost when the queue ends. Each tracked object writes its number and thread into a shared
 * record from its destructor, and the tests read that record once the queue has finished.
 */
#include "app/FreeingQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Shared by the freeing thread and the test, so it has to outlive the queue and every tracked
// object.
struct Freed {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

/// Records its number and the thread it is freed on.
class Tracked {
public:
    Tracked(Freed& freed, int number) : freed_(freed), number_(number) {}
    ~Tracked()
    {
        const std::lock_guard lock(freed_.mutex);
        freed_.order.push_back(number_);
        freed_.threads.push_back(std::this_thread::get_id());
    }

private:
    Freed& freed_;
    int number_;
};

TEST(FreeingQueue, freesInTheOrderHandedOverOffTheCallingThread)
{
    Freed freed;
    orvo::FreeingQueue queue;
    for (int number = 1; number <= 50; ++number)
        queue.free(std::make_unique<Tracked>(freed, number));
    // An empty pointer is accepted and leaves no entry in the record.
    queue.free(std::unique_ptr<Tracked>());
    // Without this wait the record could be read while objects are still queued.
    queue.wait();
    const std::lock_guard lock(freed.mutex);
    std::vector<int> expected;
    for (int number = 1; number <= 50; ++number)
        expected.push_back(number);
    EXPECT_EQ(freed.order, expected);
    for (const std::thread::id thread : freed.threads)
        EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(FreeingQueue, freesWhatIsStillQueuedWhenItEnds)
{
    Freed freed;
    {
        // Declared in an inner block so that its destructor runs before the record is read; no
        // wait is called here.
        orvo::FreeingQueue queue;
        for (int number = 1; number <= 20; ++number)
            queue.free(std::make_unique<Tracked>(freed, number));
    }
    EXPECT_EQ(freed.order.size(), 20U);
}

} // namespace
