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

namespace orvo::schema {

namespace {

constexpr unsigned kMaxDefaultThreads = 4;
/// Blocks formatted ahead of the one being written, per thread.
constexpr std::size_t kBlocksAheadPerThread = 2;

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
    /// At most 8 MiB of block buffers and eight writers of 64 KiB are kept.
    static constexpr std::size_t kMaxKeptBuffers = 16;
    static constexpr std::size_t kMaxKeptCapacity = std::size_t{512} << 10;
    static constexpr std::size_t kMaxKeptWriters = 8;

    std::mutex mutex_;
    std::vector<std::string> buffers_;
    std::vector<std::unique_ptr<BlockWriter>> writers_;
};

/// One block's text and outcome; a slot is used again, capacity kept, for the block that many blocks later.
struct alignas(64) Block {
    std::string bytes;
    /// Objects whose text is complete in `bytes`.
    std::size_t formatted = 0;
    std::exception_ptr error;
    bool ready = false;
};

class OrderedRun {
public:
    OrderedRun(std::size_t count, const FormattingShares& shares, xml::Utf8XmlWriter::Invalid invalid,
               const std::function<void(xml::Utf8XmlWriter&, std::size_t)>& format)
        : count_(count), perBlock_(shares.objectsPerBlock), blockCount_((count + perBlock_ - 1) / perBlock_),
          slots_(std::min(blockCount_, kBlocksAheadPerThread * shares.threads)), invalid_(invalid), format_(format)
    {
        for (Block& block : slots_)
            block.bytes = RunMemory::instance().takeBuffer();
    }
    OrderedRun(const OrderedRun&) = delete;
    OrderedRun& operator=(const OrderedRun&) = delete;
    ~OrderedRun()
    {
        stop();
        for (Block& block : slots_)
            RunMemory::instance().keepBuffer(std::move(block.bytes));
    }

    /// Starts up to `threads` workers; returns how many run.
    unsigned start(unsigned threads)
    {
        try {
            for (unsigned idx = 0; idx < threads; ++idx)
                workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked: those that run do the work.
        }
        return static_cast<unsigned>(workers_.size());
    }

    void writeAll(xml::Utf8XmlWriter& out, const std::function<void(std::size_t)>& written)
    {
        std::unique_ptr<BlockWriter> own = RunMemory::instance().takeWriter(invalid_);
        writeBlocks(out, written, *own);
        RunMemory::instance().keepWriter(std::move(own));
    }

private:
    void writeBlocks(xml::Utf8XmlWriter& out, const std::function<void(std::size_t)>& written, BlockWriter& own)
    {
        for (std::size_t index = 0; index < blockCount_; ++index) {
            Block& block = slots_[index % slots_.size()];
            awaitBlock(index, block, own);
            out.put(block.bytes.data(), block.bytes.size());
            const std::size_t first = index * perBlock_;
            for (std::size_t object = 0; object < block.formatted; ++object)
                written(first + object);
            if (block.error)
                std::rethrow_exception(block.error);
            block.bytes.clear();
            block.formatted = 0;
            bool wake = false;
            {
                std::lock_guard lock(mutex_);
                block.ready = false;
                written_ = index + 1;
                wake = roomWaiters_ != 0;
            }
            // One slot is free: one waiting worker can take it.
            if (wake)
                roomChanged_.notify_one();
        }
    }

    void stop() noexcept
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        roomChanged_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    /// Waits until the block at index is formatted. While it is not, and a later block is free to take, the
    /// writer formats that one itself rather than sit idle: on a busy machine the workers fall behind.
    void awaitBlock(std::size_t index, Block& block, BlockWriter& own)
    {
        std::unique_lock lock(mutex_);
        while (!block.ready) {
            if (next_ < blockCount_ && next_ < written_ + slots_.size()) {
                const std::size_t taken = next_++;
                lock.unlock();
                formatBlock(taken, own);
                lock.lock();
                slots_[taken % slots_.size()].ready = true;
                continue;
            }
            // Only the worker of this block wakes the writer.
            awaited_ = index;
            readyChanged_.wait(lock, [&] { return block.ready; });
            awaited_ = kNone;
        }
    }

    void work()
    {
        std::unique_ptr<BlockWriter> own = RunMemory::instance().takeWriter(invalid_);
        formatBlocks(*own);
        RunMemory::instance().keepWriter(std::move(own));
    }

    void formatBlocks(BlockWriter& own)
    {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex_);
                ++roomWaiters_;
                roomChanged_.wait(
                    lock, [&] { return stopping_ || next_ >= blockCount_ || next_ < written_ + slots_.size(); });
                --roomWaiters_;
                if (stopping_ || next_ >= blockCount_)
                    return;
                index = next_++;
            }
            formatBlock(index, own);
            bool wake = false;
            {
                std::lock_guard lock(mutex_);
                slots_[index % slots_.size()].ready = true;
                wake = awaited_ == index;
            }
            if (wake)
                readyChanged_.notify_one();
        }
    }

    /// The objects of the block at index into its slot, through `writer`; the slot is not yet marked ready.
    void formatBlock(std::size_t index, BlockWriter& own)
    {
        xml::Utf8XmlWriter& writer = own.writer;
        Block& block = slots_[index % slots_.size()];
        // A slot takes the largest block seen so far at once, rather than growing (and copying) by halves.
        const std::size_t expected = largestBlock_.load(std::memory_order_relaxed);
        if (block.bytes.capacity() < expected)
            block.bytes.reserve(expected + expected / 8);
        own.sink.target = &block.bytes;
        const std::size_t first = index * perBlock_;
        const std::size_t last = std::min(count_, first + perBlock_);
        try {
            for (std::size_t object = first; object < last; ++object) {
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
            }
        }
        std::size_t largest = largestBlock_.load(std::memory_order_relaxed);
        while (block.bytes.size() > largest &&
               !largestBlock_.compare_exchange_weak(largest, block.bytes.size(), std::memory_order_relaxed)) {
        }
    }

    const std::size_t count_;
    const std::size_t perBlock_;
    const std::size_t blockCount_;
    std::vector<Block> slots_;
    const xml::Utf8XmlWriter::Invalid invalid_;
    const std::function<void(xml::Utf8XmlWriter&, std::size_t)>& format_;

    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::condition_variable roomChanged_;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t next_ = 0;
    std::size_t written_ = 0;
    /// The block the writer waits for, else kNone.
    std::size_t awaited_ = kNone;
    /// Workers waiting for a free slot.
    unsigned roomWaiters_ = 0;
    bool stopping_ = false;
    /// Bytes of the largest block formatted so far.
    std::atomic<std::size_t> largestBlock_{0};
    std::vector<std::thread> workers_;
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
    const std::size_t perBlock = std::max<std::size_t>(shares.objectsPerBlock, 1);
    if (shares.threads > 1 && count >= 2 * perBlock) {
        // No more threads than blocks.
        const auto threads =
            static_cast<unsigned>(std::min<std::size_t>(shares.threads, (count + perBlock - 1) / perBlock));
        OrderedRun run(count, FormattingShares{threads, perBlock}, out.invalid(), format);
        if (run.start(threads) != 0) {
            run.writeAll(out, written);
            return;
        }
    }
    for (std::size_t index = 0; index < count; ++index) {
        format(out, index);
        written(index);
    }
}

} // namespace orvo::schema
