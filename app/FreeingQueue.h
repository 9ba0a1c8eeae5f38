// Frees large objects on a thread of its own, so that dropping a model or a comparison never holds the window.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace orvo {

/// Objects are freed one at a time in the order handed over: a comparison handed over before the models it
/// points into is freed before them.
class FreeingQueue {
public:
    FreeingQueue() = default;
    /// Frees what is still queued, then ends the thread.
    ~FreeingQueue();
    FreeingQueue(const FreeingQueue&) = delete;
    FreeingQueue& operator=(const FreeingQueue&) = delete;

    /// Takes the object over; null is ignored.
    template <class T> void free(std::unique_ptr<T> object)
    {
        if (object)
            push(std::make_unique<Owned<T>>(std::move(object)));
    }

    /// Returns once everything handed over so far has been freed.
    void wait();

private:
    struct Item {
        virtual ~Item() = default;
    };
    template <class T> struct Owned : Item {
        explicit Owned(std::unique_ptr<T> held) : object(std::move(held)) {}
        std::unique_ptr<T> object;
    };

    void push(std::unique_ptr<Item> item);
    void drain();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Item>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace orvo
