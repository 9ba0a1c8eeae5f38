#include "snapshot/OrderedFormatting.h"

#include "foundation/xml/Utf8XmlWriter.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace orvo::schema {

namespace {

constexpr unsigned kMaxDefaultThreads = 4;
/// Blocks formatted ahead of the one being written, per thread.
constexpr std::size_t kBlocksAheadPerThread = 4;

class StringSink final : public xml::Utf8XmlWriter::Sink {
public:
    void write(const char* bytes, std::size_t count) override { target->append(bytes, count); }
    std::string* target = nullptr;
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
    }
    OrderedRun(const OrderedRun&) = delete;
    OrderedRun& operator=(const OrderedRun&) = delete;
    ~OrderedRun() { stop(); }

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
        for (std::size_t index = 0; index < blockCount_; ++index) {
            Block& block = slots_[index % slots_.size()];
            {
                std::unique_lock lock(mutex_);
                if (!block.ready) {
                    // Only the worker of this block wakes the writer.
                    awaited_ = index;
                    readyChanged_.wait(lock, [&] { return block.ready; });
                    awaited_ = kNone;
                }
            }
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

private:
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

    void work()
    {
        StringSink sink;
        xml::Utf8XmlWriter writer(sink, invalid_);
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
            Block& block = slots_[index % slots_.size()];
            sink.target = &block.bytes;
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
            bool wake = false;
            {
                std::lock_guard lock(mutex_);
                block.ready = true;
                wake = awaited_ == index;
            }
            if (wake)
                readyChanged_.notify_one();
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
