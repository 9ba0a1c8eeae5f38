/*
 * Hands objects to one worker thread that destroys them in order: push starts it, wait blocks
 * until it is idle, and the destructor lets it empty the queue before joining.
 */
#include "app/FreeingQueue.h"

#include <utility>

namespace orvo {

FreeingQueue::~FreeingQueue()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void FreeingQueue::push(std::unique_ptr<Item> item)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(item));
        // Started on first use: most contexts never free anything large.
        if (!thread_.joinable())
            thread_ = std::thread([this] { drain(); });
    }
    changed_.notify_all();
}

// An item's destructor must not call this: busy_ is set while it runs, so the wait would never
// end.
void FreeingQueue::wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void FreeingQueue::drain()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        std::unique_ptr<Item> item = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // Destroying without the lock lets push return meanwhile; busy_ keeps wait from taking the
        // empty queue for finished.
        item.reset();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace orvo
