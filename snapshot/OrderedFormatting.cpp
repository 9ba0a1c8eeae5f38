#include "snapshot/OrderedFormatting.h"

#include "foundation/xml/Utf8XmlWriter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

namespace orvo::schema {

namespace {

constexpr unsigned kMaxDefaultThreads = 4;

class StringSink final : public xml::Utf8XmlWriter::Sink {
public:
    void write(const char* bytes, std::size_t count) override { target->append(bytes, count); }
    std::string* target = nullptr;
};

/// A formatting thread's writer, into whichever block its sink targets.
struct BlockWriter {
    explicit BlockWriter(xml::Utf8XmlWriter::Invalid invalid) : writer(sink, invalid) {}
    StringSink sink;
    xml::Utf8XmlWriter writer;
};

// Block buffers and writers kept from one run to the next. Memory that a process touches for the first time
// costs a page fault per page, which on some machines takes longer than formatting the text that fills it, so a
// save reuses what the save before it warmed up rather than fresh allocations. What is kept is bounded.
class RunMemory {
public:
    static RunMemory& instance()
    {
        static RunMemory memory;
        return memory;
    }

    std::string takeBuffer()
    {
        std::lock_guard lock(mutex_);
        if (buffers_.empty())
            return {};
        std::string buffer = std::move(buffers_.back());
        buffers_.pop_back();
        return buffer;
    }

    void keepBuffer(std::string&& buffer)
    {
        buffer.clear();
        if (buffer.capacity() == 0 || buffer.capacity() > kMaxKeptCapacity)
            return;
        std::lock_guard lock(mutex_);
        if (buffers_.size() < kMaxKeptBuffers)
            buffers_.push_back(std::move(buffer));
    }

    std::unique_ptr<BlockWriter> takeWriter(xml::Utf8XmlWriter::Invalid invalid)
    {
        {
            std::lock_guard lock(mutex_);
            for (auto pos = writers_.begin(); pos != writers_.end(); ++pos) {
                if ((*pos)->writer.invalid() == invalid) {
                    std::unique_ptr<BlockWriter> writer = std::move(*pos);
                    writers_.erase(pos);
                    return writer;
                }
            }
        }
        return std::make_unique<BlockWriter>(invalid);
    }

    /// Takes back a writer whose buffer is empty (flushed).
    void keepWriter(std::unique_ptr<BlockWriter> writer)
    {
        writer->sink.target = nullptr;
        std::lock_guard lock(mutex_);
        if (writers_.size() < kMaxKeptWriters)
            writers_.push_back(std::move(writer));
    }

private:
    /// At most 12 MiB of block buffers (a ring of four threads) and eight writers of 64 KiB are kept.
    static constexpr std::size_t kMaxKeptBuffers = 24;
    static constexpr std::size_t kMaxKeptCapacity = std::size_t{512} << 10;
    static constexpr std::size_t kMaxKeptWriters = 8;

    std::mutex mutex_;
    std::vector<std::string> buffers_;
    std::vector<std::unique_ptr<BlockWriter>> writers_;
};

// Threads kept for the process and lent to one run at a time, so that a save does not pay for starting and
// joining threads (and their fresh stacks) each time it meets a long run of objects.
class FormattingThreads {
public:
    static FormattingThreads& instance()
    {
        static FormattingThreads threads;
        return threads;
    }

    FormattingThreads(const FormattingThreads&) = delete;
    FormattingThreads& operator=(const FormattingThreads&) = delete;

    ~FormattingThreads()
    {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        for (const std::unique_ptr<Helper>& helper : helpers_)
            helper->wake.notify_one();
        if (owner_ != ::getpid()) {
            // A forked child holds copies of threads that do not run in it: they are left alone, not joined.
            new std::vector<std::unique_ptr<Helper>>(std::move(helpers_));
            return;
        }
        for (const std::unique_ptr<Helper>& helper : helpers_)
            helper->thread.join();
    }

    /// Starts `task` on up to `count` threads, idle ones first; returns how many run it. `task` must stay valid
    /// until each of them has returned from it, and must not throw.
    unsigned lend(unsigned count, const std::function<void()>& task)
    {
        std::lock_guard lock(mutex_);
        unsigned lent = 0;
        for (; lent < count && !closing_; ++lent) {
            if (idle_.empty() && !startHelper())
                break;
            Helper* helper = idle_.back();
            idle_.pop_back();
            helper->task = &task;
            helper->wake.notify_one();
        }
        return lent;
    }

private:
    struct Helper {
        std::condition_variable wake;
        const std::function<void()>* task = nullptr;
        std::thread thread;
    };

    /// Threads are started up to this many runs' worth and kept.
    static constexpr std::size_t kMaxThreads = 16;

    FormattingThreads() = default;

    /// A new idle thread; false where there is none to be had. Called with the lock held.
    bool startHelper()
    {
        if (helpers_.size() >= kMaxThreads)
            return false;
        auto helper = std::make_unique<Helper>();
        try {
            helper->thread = std::thread([this, raw = helper.get()] { serve(*raw); });
        } catch (const std::system_error&) {
            return false;
        }
        idle_.push_back(helper.get());
        helpers_.push_back(std::move(helper));
        return true;
    }

    void serve(Helper& helper)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            helper.wake.wait(lock, [&] { return helper.task != nullptr || closing_; });
            if (helper.task == nullptr)
                return;
            const std::function<void()>& task = *helper.task;
            lock.unlock();
            task();
            lock.lock();
            helper.task = nullptr;
            idle_.push_back(&helper);
        }
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<Helper>> helpers_;
    std::vector<Helper*> idle_;
    bool closing_ = false;
    const pid_t owner_ = ::getpid();
};

// The scheduling of one run, apart from what a block holds: the objects are cut into blocks, helper threads
// format blocks into slots of a ring a few blocks ahead of the one being handed over, and the calling thread
// hands the blocks over in order, formatting blocks itself while the one it waits for is not ready. The first
// and the last blocks are smaller: the first text is handed over soon after the run starts, and at the end no
// thread is left formatting a large block while the others are done.
class OrderedBlocks {
public:
    /// What a run does; each is called with no lock held.
    struct Tasks {
        /// Gathers the objects [begin, end) on the calling thread, in order, before any of them is formatted;
        /// may be empty.
        const std::function<void(std::size_t begin, std::size_t end)>& collect;
        /// Formats a block into a slot, as worker 0 (the calling thread) or 1 to threads(); never throws.
        const std::function<void(std::size_t block, std::size_t slot, unsigned worker)>& format;
        /// Hands a formatted block over on the calling thread, in block order; an exception ends the run.
        const std::function<void(std::size_t block, std::size_t slot)>& deliver;
    };

    OrderedBlocks(std::size_t count, std::size_t perBlock, unsigned threads)
        : starts_(blockStarts(count, perBlock)), threads_(threads),
          slots_(std::min(blockCount(), kBlocksAheadPerThread * threads + kRampBlocks))
    {
    }
    OrderedBlocks(const OrderedBlocks&) = delete;
    OrderedBlocks& operator=(const OrderedBlocks&) = delete;

    std::size_t blockCount() const noexcept { return starts_.size() - 1; }
    std::size_t slotCount() const noexcept { return slots_.size(); }
    unsigned threads() const noexcept { return threads_; }
    std::size_t first(std::size_t block) const noexcept { return starts_[block]; }
    std::size_t end(std::size_t block) const noexcept { return starts_[block + 1]; }

    /// Runs the tasks; false, having called none of them, where no helper thread could be had.
    bool run(const Tasks& tasks)
    {
        tasks_ = &tasks;
        const std::function<void()> help = [this] { work(); };
        {
            // Held while lending, so that no helper leaves before the count of those running is set.
            std::lock_guard lock(mutex_);
            collected_ = tasks.collect ? 0 : blockCount();
            running_ = FormattingThreads::instance().lend(threads_, help);
            if (running_ == 0)
                return false;
        }
        try {
            deliverAll();
        } catch (...) {
            stop();
            throw;
        }
        stop();
        return true;
    }

private:
    /// Blocks of each size below the full one at either end: a half, a quarter, an eighth and a sixteenth.
    static constexpr std::size_t kRampBlocks = 4;
    /// Blocks formatted ahead of the one being handed over, per thread.
    static constexpr std::size_t kBlocksAheadPerThread = 4;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    static std::vector<std::size_t> blockStarts(std::size_t count, std::size_t perBlock)
    {
        std::vector<std::size_t> ramp;
        std::size_t rampObjects = 0;
        for (std::size_t size = std::max<std::size_t>(perBlock >> kRampBlocks, 1); size < perBlock; size *= 2) {
            ramp.push_back(size);
            rampObjects += size;
        }
        if (count < 2 * rampObjects + perBlock) {
            ramp.clear();
            rampObjects = 0;
        }
        std::vector<std::size_t> starts{0};
        const auto add = [&](std::size_t size) { starts.push_back(starts.back() + size); };
        for (const std::size_t size : ramp)
            add(size);
        // The middle in blocks of nearly equal size, none above the full one.
        const std::size_t middle = count - 2 * rampObjects;
        const std::size_t blocks = (middle + perBlock - 1) / perBlock;
        for (std::size_t idx = 0; idx < blocks; ++idx)
            add(middle / blocks + (idx < middle % blocks ? 1 : 0));
        for (auto size = ramp.rbegin(); size != ramp.rend(); ++size)
            add(*size);
        return starts;
    }

    /// Gathers the objects of the next block; calling thread, lock not held. With `wake`, helpers waiting for work
    /// are woken.
    void collectNext(bool wake)
    {
        const std::size_t block = collected_.load(std::memory_order_relaxed);
        tasks_->collect(first(block), end(block));
        collected_.store(block + 1);
        if (wake)
            wakeHelpers(1);
    }

    /// Whether blocks that the helpers may take are still to be gathered; on the calling thread, which alone
    /// changes what this reads.
    bool gatheringBehind() const noexcept { return collected_ < std::min(blockCount(), delivered_ + slotCount()); }

    // The objects are gathered on the calling thread as the slots ahead free up, between the blocks it hands
    // over, and while it waits: gathering them all first would delay the first text by as long. A block that is
    // ready is handed over without the lock: a helper preempted while holding it would hold up the writing.
    void deliverAll()
    {
        for (std::size_t block = 0; block < blockCount(); ++block) {
            const std::size_t slot = block % slotCount();
            if (!slots_[slot].ready.load(std::memory_order_acquire))
                awaitBlock(block, slot);
            tasks_->deliver(block, slot);
            slots_[slot].ready.store(false, std::memory_order_relaxed);
            // Publishes the cleared slot to the helper that takes it next.
            delivered_.store(block + 1);
            while (gatheringBehind())
                collectNext(false);
            // Each wake-up costs a system call here, and a woken helper may take the processor this thread writes
            // on: helpers waiting for room are woken together once half the ring (or what is left) is free.
            wakeHelpers(std::min((slotCount() + 1) / 2, blockCount() - std::min(blockCount(), next_.load())));
        }
    }

    /// Blocks free to take; exact with the lock held, else a hint.
    std::size_t takeable() const noexcept
    {
        const std::size_t limit = std::min<std::size_t>(collected_, delivered_ + slotCount());
        const std::size_t next = next_;
        return limit > next ? limit - next : 0;
    }

    /// Wakes the helpers waiting for a block to take when at least `batch` (and one) are free. A helper counts
    /// itself as waiting before it looks at the counts (all sequentially consistent), so either it sees what
    /// this thread published or this thread sees it waiting; the lock then orders the wake-up after its wait.
    void wakeHelpers(std::size_t batch)
    {
        if (roomWaiters_.load() == 0)
            return;
        const std::size_t free = takeable();
        if (free == 0 || free < batch)
            return;
        {
            std::lock_guard lock(mutex_);
        }
        roomChanged_.notify_all();
    }

    /// Whether a block is free to take; exact with the lock held.
    bool canTake() const noexcept { return next_ < collected_ && next_ < delivered_ + slotCount(); }

    /// Waits until the block is formatted. While it is not, the calling thread gathers the objects of blocks
    /// ahead, or formats a later block that is free to take rather than sit idle: on a busy machine the helpers
    /// fall behind.
    void awaitBlock(std::size_t block, std::size_t slot)
    {
        std::unique_lock lock(mutex_);
        while (!slots_[slot].ready.load(std::memory_order_acquire)) {
            if (gatheringBehind()) {
                lock.unlock();
                collectNext(true);
                lock.lock();
                continue;
            }
            if (canTake()) {
                const std::size_t taken = next_++;
                // Helpers left waiting for a fuller batch take the others.
                const bool wake = roomWaiters_ != 0 && canTake();
                lock.unlock();
                if (wake)
                    roomChanged_.notify_all();
                tasks_->format(taken, taken % slotCount(), 0);
                slots_[taken % slotCount()].ready.store(true, std::memory_order_release);
                lock.lock();
                continue;
            }
            // Only the helper of this block wakes the calling thread.
            awaited_ = block;
            readyChanged_.wait(lock, [&] { return slots_[slot].ready.load(std::memory_order_acquire); });
            awaited_ = kNone;
        }
    }

    void work() noexcept
    {
        std::unique_lock lock(mutex_);
        const unsigned worker = ++joined_;
        for (;;) {
            ++roomWaiters_;
            roomChanged_.wait(lock, [&] { return stopping_ || next_ >= blockCount() || canTake(); });
            --roomWaiters_;
            if (stopping_ || next_ >= blockCount())
                break;
            const std::size_t block = next_++;
            lock.unlock();
            tasks_->format(block, block % slotCount(), worker);
            lock.lock();
            // Set with the lock held, so that the calling thread cannot miss it between its look and its wait.
            slots_[block % slotCount()].ready.store(true, std::memory_order_release);
            if (awaited_ == block)
                readyChanged_.notify_one();
        }
        // Notified with the lock held: once the calling thread sees none running, the run may be gone.
        if (--running_ == 0)
            helpersDone_.notify_one();
    }

    /// Stops the helpers and waits until none is inside the run.
    void stop() noexcept
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        roomChanged_.notify_all();
        helpersDone_.wait(lock, [&] { return running_ == 0; });
    }

    struct alignas(64) Slot {
        std::atomic<bool> ready{false};
    };

    const std::vector<std::size_t> starts_;
    const unsigned threads_;
    std::vector<Slot> slots_;
    const Tasks* tasks_ = nullptr;

    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::condition_variable roomChanged_;
    std::condition_variable helpersDone_;
    /// The next block to format (changed with the lock held), the blocks whose objects are gathered and the
    /// blocks handed over (changed by the calling thread alone).
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> collected_{0};
    std::atomic<std::size_t> delivered_{0};
    /// The block the calling thread waits for, else kNone.
    std::size_t awaited_ = kNone;
    /// Helpers waiting for a block to take; changed with the lock held.
    std::atomic<unsigned> roomWaiters_{0};
    /// Helpers lent to the run and not yet gone; those that have come in.
    unsigned running_ = 0;
    unsigned joined_ = 0;
    bool stopping_ = false;
};

/// One block's text and outcome; a slot is used again, capacity kept, for the block that many blocks later.
struct alignas(64) Block {
    std::string bytes;
    /// Objects whose text is complete in `bytes`.
    std::size_t formatted = 0;
    std::exception_ptr error;
};

// The text side of a run: block buffers and a writer per worker, taken from the run memory and given back.
class FormattedRun {
public:
    FormattedRun(OrderedBlocks& blocks, xml::Utf8XmlWriter& out,
                 const std::function<void(xml::Utf8XmlWriter&, std::size_t)>& format,
                 const std::function<void(std::size_t)>& written)
        : blocks_(blocks), out_(out), format_(format), written_(written), slots_(blocks.slotCount())
    {
        for (Block& block : slots_)
            block.bytes = RunMemory::instance().takeBuffer();
        writers_.reserve(blocks.threads() + 1);
        for (unsigned worker = 0; worker <= blocks.threads(); ++worker)
            writers_.push_back(RunMemory::instance().takeWriter(out.invalid()));
    }
    FormattedRun(const FormattedRun&) = delete;
    FormattedRun& operator=(const FormattedRun&) = delete;
    ~FormattedRun()
    {
        for (Block& block : slots_)
            RunMemory::instance().keepBuffer(std::move(block.bytes));
        for (std::unique_ptr<BlockWriter>& writer : writers_) {
            // A writer left with text by a failure is dropped rather than kept.
            if (writer->sink.target == nullptr)
                RunMemory::instance().keepWriter(std::move(writer));
        }
    }

    bool run(const std::function<void(std::size_t, std::size_t)>& collect)
    {
        const std::function<void(std::size_t, std::size_t, unsigned)> format =
            [this](std::size_t block, std::size_t slot, unsigned worker) { formatBlock(block, slot, worker); };
        const std::function<void(std::size_t, std::size_t)> deliver = [this](std::size_t block, std::size_t slot) {
            deliverBlock(block, slot);
        };
        return blocks_.run({collect, format, deliver});
    }

private:
    void deliverBlock(std::size_t index, std::size_t slot)
    {
        Block& block = slots_[slot];
        out_.put(block.bytes.data(), block.bytes.size());
        const std::size_t first = blocks_.first(index);
        for (std::size_t object = 0; object < block.formatted; ++object)
            written_(first + object);
        if (block.error)
            std::rethrow_exception(block.error);
        block.bytes.clear();
        block.formatted = 0;
    }

    /// The objects of the block into its slot, through the worker's writer.
    void formatBlock(std::size_t index, std::size_t slot, unsigned worker) noexcept
    {
        BlockWriter& own = *writers_[worker];
        xml::Utf8XmlWriter& writer = own.writer;
        Block& block = slots_[slot];
        own.sink.target = &block.bytes;
        try {
            // A slot takes the largest block seen so far at once, rather than growing (and copying) by halves.
            const std::size_t expected = largestBlock_.load(std::memory_order_relaxed);
            if (block.bytes.capacity() < expected)
                block.bytes.reserve(expected + expected / 8);
            for (std::size_t object = blocks_.first(index); object < blocks_.end(index); ++object) {
                format_(writer, object);
                ++block.formatted;
            }
            writer.flush();
        } catch (...) {
            block.error = std::current_exception();
            try {
                // The failing object's text so far, as a writer of one thread would have it.
                writer.flush();
            } catch (...) {
                return;
            }
        }
        own.sink.target = nullptr;
        std::size_t largest = largestBlock_.load(std::memory_order_relaxed);
        while (block.bytes.size() > largest &&
               !largestBlock_.compare_exchange_weak(largest, block.bytes.size(), std::memory_order_relaxed)) {
        }
    }

    OrderedBlocks& blocks_;
    xml::Utf8XmlWriter& out_;
    const std::function<void(xml::Utf8XmlWriter&, std::size_t)>& format_;
    const std::function<void(std::size_t)>& written_;
    std::vector<Block> slots_;
    std::vector<std::unique_ptr<BlockWriter>> writers_;
    /// Bytes of the largest block formatted so far.
    std::atomic<std::size_t> largestBlock_{0};
};

} // namespace

FormattingShares defaultFormattingShares()
{
    FormattingShares shares;
    shares.threads = std::clamp(std::thread::hardware_concurrency(), 1U, kMaxDefaultThreads);
    return shares;
}

void formatInOrder(xml::Utf8XmlWriter& out, std::size_t count, const FormattingShares& shares,
                   const std::function<void(xml::Utf8XmlWriter&, std::size_t)>& format,
                   const std::function<void(std::size_t)>& written)
{
    formatInOrder(out, count, shares, {}, format, written);
}

void formatInOrder(xml::Utf8XmlWriter& out, std::size_t count, const FormattingShares& shares,
                   const std::function<void(std::size_t, std::size_t)>& collect,
                   const std::function<void(xml::Utf8XmlWriter&, std::size_t)>& format,
                   const std::function<void(std::size_t)>& written)
{
    const std::size_t perBlock = std::max<std::size_t>(shares.objectsPerBlock, 1);
    if (shares.threads > 1 && count >= 2 * perBlock) {
        // No more threads than blocks.
        const auto threads =
            static_cast<unsigned>(std::min<std::size_t>(shares.threads, (count + perBlock - 1) / perBlock));
        OrderedBlocks blocks(count, perBlock, threads);
        if (FormattedRun(blocks, out, format, written).run(collect))
            return;
    }
    if (collect)
        collect(0, count);
    for (std::size_t index = 0; index < count; ++index) {
        format(out, index);
        written(index);
    }
}

} // namespace orvo::schema
