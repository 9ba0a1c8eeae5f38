#include "ddl/DdlTableRun.h"

#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "foundation/transcode/utf16_ofstream.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>
#include <thread>

namespace orvo::schema {

namespace {

constexpr unsigned kMaxDefaultThreads = 8;
/// Blocks written ahead of the one being handed over, per thread.
constexpr std::size_t kBlocksAheadPerThread = 4;

/// A worker's current schema at the start of a block: the schema current before the block is not known on the
/// worker, so its first switch always counts as a change, and the calling thread makes that switch itself.
const sql::Identifier& unknownSchema()
{
    static const sql::Identifier name(std::wstring(L"\uFDD1"));
    return name;
}

void copyFormat(std::wostream& to, const std::wostream& from)
{
    to.imbue(from.getloc());
    to.flags(from.flags());
    to.precision(from.precision());
    to.fill(from.fill());
}

/// Collects a worker's text in a small put area and appends it to the current block's string.
class BlockBuf final : public std::wstreambuf {
public:
    BlockBuf() { setp(area_.data(), area_.data() + area_.size()); }

    /// Drains into the old target first.
    void target(std::wstring* text)
    {
        if (text_ != nullptr)
            drain();
        text_ = text;
    }
    /// Characters written to the current target so far.
    std::size_t size() const { return text_->size() + static_cast<std::size_t>(pptr() - pbase()); }
    void drain()
    {
        text_->append(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(area_.data(), area_.data() + area_.size());
    }

protected:
    int_type overflow(int_type ch) override
    {
        drain();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    std::streamsize xsputn(const wchar_t* text, std::streamsize count) override
    {
        if (count <= epptr() - pptr()) {
            traits_type::copy(pptr(), text, static_cast<std::size_t>(count));
            pbump(static_cast<int>(count));
        } else {
            drain();
            text_->append(text, static_cast<std::size_t>(count));
        }
        return count;
    }

    int sync() override
    {
        drain();
        return 0;
    }

private:
    std::array<wchar_t, 1024> area_{};
    std::wstring* text_ = nullptr;
};

/// Where one table's text and log lines end in its block, and the schema current after it.
struct Mark {
    std::size_t textEnd;
    std::size_t logEnd;
    /// False while the block has not switched the schema yet: `schema` then means nothing.
    bool afterSwitch;
    /// The schema current after the table, in the block's `schemas`.
    std::uint32_t schema;
};

/// One block's text and outcome; a slot is used again, capacity kept, for the block that many blocks later.
struct alignas(64) Block {
    /// The wide text, when the workers do not encode it.
    std::wstring text;
    /// The text in the file's encoding, one piece per table, when the script is an encoding file stream.
    transcode::EncodedText encoded;
    std::wstring log;
    /// One for each table written whole; the tables after them are written on the calling thread (a table
    /// failed, or its text could not be encoded apart).
    std::vector<Mark> marks;
    /// The schemas current after the tables, each kept once per run of tables that share it: copying a name
    /// for every table would make the threads bounce its shared count between them.
    std::vector<sql::Identifier> schemas;
    /// Whether any table wrote a character.
    bool anyText = false;
    /// The block's first schema switch, and whether nothing was written before it.
    bool switched = false;
    bool cleanStart = false;
    sql::Identifier firstSchema;
    /// Set once the block is written: by a worker under the run's lock, or by the calling thread for a block it
    /// wrote itself. The calling thread also reads it without the lock while it spins.
    struct ReadyFlag {
        ReadyFlag() = default;
        // Slots move only while no run uses them.
        ReadyFlag(ReadyFlag&& other) noexcept : value(other.value.load(std::memory_order_relaxed)) {}
        bool load(std::memory_order order) const noexcept { return value.load(order); }
        void store(bool flag, std::memory_order order) noexcept { value.store(flag, order); }
        std::atomic<bool> value = false;
    } ready;

    void reset()
    {
        text.clear();
        encoded.clear();
        log.clear();
        marks.clear();
        schemas.clear();
        anyText = false;
        switched = false;
        cleanStart = false;
    }
    /// True when the text does not depend on the schema current before the block.
    bool isUsable(bool switching) const
    {
        if (!switching)
            return true;
        return switched ? cleanStart : !anyText && log.empty();
    }
};

/// A generator of its own, cloned on the calling thread, and the streams it writes into.
class Worker {
public:
    explicit Worker(const DdlGen_Base& main)
        : generator_(main.clone()), base_(dynamic_cast<DdlGen_Base*>(generator_.get())), text_(&textBuf_),
          log_(&logBuf_)
    {
        if (base_ == nullptr)
            throw std::logic_error("writeTablesInOrder(): a clone of another kind of generator");
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// The run's streams and callback. With an encoder, each table's text is also encoded here, so that the
    /// calling thread only hands bytes over.
    void prepare(const DdlTableRun& run, std::unique_ptr<transcode::TextEncoder> encoder)
    {
        copyFormat(text_, run.out);
        if (run.log != nullptr)
            copyFormat(log_, *run.log);
        generator_->setLogStream(run.log != nullptr ? &log_ : nullptr);
        callback_ = run.callback;
        context_ = run.context;
        encoder_ = std::move(encoder);
    }

    void write(Block& block, const Table* const* tables, std::size_t count, const DdlTableRun& run)
    {
        const bool switching = (run.mask & DdlContentSwitchSchema) != 0;
        block_ = &block;
        // Encoded, a table's text is kept only until it is encoded.
        std::wstring& text = encoder_ ? scratch_ : block.text;
        textBuf_.target(&text);
        logBuf_.target(&block.log);
        pending_ = switching;
        if (switching)
            generator_->setCurrentSchema(unknownSchema());
        try {
            for (std::size_t index = 0; index < count; ++index) {
                if (tables[index] != nullptr)
                    writeTableDdl(text_, *generator_, *tables[index], run.mask,
                                  switching ? &Worker::recordSwitch : callback_, switching ? this : context_);
                textBuf_.drain();
                logBuf_.drain();
                block.anyText = block.anyText || !text.empty();
                if (encoder_) {
                    encoder_->append(block.encoded, scratch_.data(), scratch_.data() + scratch_.size());
                    scratch_.clear();
                    if (!block.encoded.usable())
                        break;
                }
                const sql::Identifier& schema = generator_->getCurrentSchema();
                if (block.schemas.empty() || !block.schemas.back().sameValue(schema))
                    block.schemas.push_back(schema);
                block.marks.push_back({block.text.size(), block.log.size(), !pending_,
                                       static_cast<std::uint32_t>(block.schemas.size() - 1)});
            }
        } catch (...) {
            // The calling thread writes the table again and meets the failure itself.
        }
        textBuf_.target(nullptr);
        logBuf_.target(nullptr);
        scratch_.clear();
    }

private:
    /// The schema-switch callback on a worker: the first switch of a block is only noted.
    static void recordSwitch(std::wostream& out, const sql::Identifier& schema, void* context)
    {
        auto& worker = *static_cast<Worker*>(context);
        if (worker.pending_) {
            worker.pending_ = false;
            worker.block_->switched = true;
            worker.block_->firstSchema = schema;
            worker.block_->cleanStart =
                !worker.block_->anyText && worker.textBuf_.size() == 0 && worker.logBuf_.size() == 0;
            return;
        }
        if (worker.callback_ != nullptr)
            worker.callback_(out, schema, worker.context_);
    }

    std::unique_ptr<DdlGenerator> generator_;
    DdlGen_Base* base_;
    BlockBuf textBuf_;
    BlockBuf logBuf_;
    std::wostream text_;
    std::wostream log_;
    SchemaSwitchCallback callback_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<transcode::TextEncoder> encoder_;
    Block* block_ = nullptr;
    /// The current table's text, while encoded.
    std::wstring scratch_;
    bool pending_ = false;
};

} // namespace

class DdlTableThreads::Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool()
    {
        {
            std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        started_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    unsigned run(unsigned count, std::function<void(unsigned)> task)
    {
        std::unique_lock lock(mutex_);
        while (threads_.size() < count) {
            try {
                const auto index = static_cast<unsigned>(threads_.size());
                threads_.emplace_back([this, index] { serve(index); });
            } catch (const std::system_error&) {
                break;
            }
        }
        task_ = std::move(task);
        active_ = std::min(count, static_cast<unsigned>(threads_.size()));
        running_ = active_;
        ++generation_;
        lock.unlock();
        started_.notify_all();
        return active_;
    }

    void wait() noexcept
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return running_ == 0; });
        task_ = nullptr;
    }

    /// `count` workers with clones of `main`: those of an earlier run of the same generator where there are.
    std::vector<std::unique_ptr<Worker>>& workers(const DdlGen_Base& main, unsigned count)
    {
        auto found =
            std::find_if(clones_.begin(), clones_.end(), [&](const CloneSet& set) { return set.source == &main; });
        if (found == clones_.end()) {
            // A script has two generators at most.
            if (clones_.size() >= kKeptCloneSets)
                clones_.erase(clones_.begin());
            found = clones_.insert(clones_.end(), CloneSet{&main, {}});
        }
        while (found->workers.size() < count)
            found->workers.push_back(std::make_unique<Worker>(main));
        return found->workers;
    }

    void forgetClones() noexcept { clones_.clear(); }

    /// `count` empty blocks whose buffers keep the capacity that earlier runs gave them.
    std::vector<Block>& slots(std::size_t count)
    {
        if (slots_.size() < count)
            slots_.resize(count);
        for (Block& block : slots_) {
            block.reset();
            block.ready.store(false, std::memory_order_relaxed);
        }
        return slots_;
    }

private:
    void serve(unsigned index)
    {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            started_.wait(lock, [&] { return quitting_ || generation_ != seen; });
            if (quitting_)
                return;
            seen = generation_;
            if (index >= active_)
                continue;
            // The task stays as it is until every active thread has returned from it.
            lock.unlock();
            task_(index);
            lock.lock();
            if (--running_ == 0)
                finished_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable finished_;
    std::vector<std::thread> threads_;
    std::function<void(unsigned)> task_;
    std::vector<Block> slots_;
    struct CloneSet {
        const DdlGen_Base* source;
        std::vector<std::unique_ptr<Worker>> workers;
    };
    static constexpr std::size_t kKeptCloneSets = 2;
    std::vector<CloneSet> clones_;
    std::uint64_t generation_ = 0;
    unsigned active_ = 0;
    unsigned running_ = 0;
    bool quitting_ = false;
};

namespace {

class OrderedTables {
public:
    OrderedTables(const DdlTableRun& run, DdlGen_Base& main, const std::vector<const Table*>& tables,
                  std::size_t perBlock, unsigned threads, DdlTableThreads::Pool& pool)
        : run_(run), main_(main), tables_(tables), pool_(pool), perBlock_(perBlock),
          blockCount_((tables.size() + perBlock - 1) / perBlock),
          slotCount_(std::min(blockCount_, kBlocksAheadPerThread * threads)), slots_(pool.slots(slotCount_)),
          switching_((run.mask & DdlContentSwitchSchema) != 0),
          file_(dynamic_cast<transcode::utf16_ofstream*>(&run.out))
    {
    }
    OrderedTables(const OrderedTables&) = delete;
    OrderedTables& operator=(const OrderedTables&) = delete;
    ~OrderedTables() { stop(); }

    /// Starts up to `threads` workers; returns how many run. The generators are cloned here, on the calling
    /// thread, before any worker runs, or kept from an earlier run of the same generator.
    unsigned start(unsigned threads)
    {
        // One more clone than threads: the calling thread writes blocks too while it waits.
        workers_ = &pool_.workers(main_, threads + 1);
        for (unsigned idx = 0; idx <= threads; ++idx) {
            std::unique_ptr<transcode::TextEncoder> encoder = file_ != nullptr ? file_->makeEncoder() : nullptr;
            if (!encoder)
                file_ = nullptr;
            (*workers_)[idx]->prepare(run_, std::move(encoder));
        }
        // Fewer threads than asked: those that run do the work.
        running_ = pool_.run(threads, [this](unsigned idx) { work(*(*workers_)[idx]); });
        own_ = (*workers_)[threads].get();
        return running_;
    }

    void writeAll(const std::function<void(std::size_t)>& written)
    {
        for (std::size_t index = 0; index < blockCount_; ++index) {
            Block& block = slots_[index % slotCount_];
            // While the block is not ready, a later one that no worker took yet is written here.
            while (!block.ready.load(std::memory_order_acquire) && writeNextBlock()) {
            }
            if (!spinUntilReady(block)) {
                std::unique_lock lock(mutex_);
                if (!block.ready.load(std::memory_order_acquire)) {
                    // Only the worker of this block wakes the writer.
                    awaited_ = index;
                    readyChanged_.wait(lock, [&] { return block.ready.load(std::memory_order_acquire); });
                    awaited_ = kNone;
                }
            }
            const std::size_t first = index * perBlock_;
            const std::size_t last = std::min(tables_.size(), first + perBlock_);
            if (block.isUsable(switching_))
                handOver(block, first, last, written);
            else
                rewrite(first, last, written);
            block.reset();
            bool wake = false;
            {
                std::lock_guard lock(mutex_);
                block.ready.store(false, std::memory_order_relaxed);
                written_ = index + 1;
                wake = roomWaiters_ != 0;
            }
            // One slot is free: one waiting worker can take it.
            if (wake)
                roomChanged_.notify_one();
        }
    }

private:
    /// Waits a little for a block without sleeping: a block of tables with little text is often ready within
    /// microseconds, and a sleep and wake-up would cost more than the wait.
    static bool spinUntilReady(const Block& block) noexcept
    {
        for (unsigned round = 0; round < kSpinRounds; ++round) {
            if (block.ready.load(std::memory_order_acquire))
                return true;
            pause();
        }
        return false;
    }
    static void pause() noexcept
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }
    static constexpr unsigned kSpinRounds = 2000;

    void stop() noexcept
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        roomChanged_.notify_all();
        if (running_ != 0)
            pool_.wait();
    }

    /// Takes the next block that has a free slot and writes it on the calling thread; false when there is none.
    bool writeNextBlock()
    {
        std::size_t index = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || next_ >= blockCount_ || next_ >= written_ + slotCount_)
                return false;
            index = next_++;
        }
        Block& block = slots_[index % slotCount_];
        const std::size_t first = index * perBlock_;
        own_->write(block, tables_.data() + first, std::min(tables_.size(), first + perBlock_) - first, run_);
        // Only this thread waits for the blocks it writes itself.
        block.ready.store(true, std::memory_order_release);
        return true;
    }

    void work(Worker& worker)
    {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex_);
                ++roomWaiters_;
                roomChanged_.wait(lock,
                                  [&] { return stopping_ || next_ >= blockCount_ || next_ < written_ + slotCount_; });
                --roomWaiters_;
                if (stopping_ || next_ >= blockCount_)
                    return;
                index = next_++;
            }
            Block& block = slots_[index % slotCount_];
            const std::size_t first = index * perBlock_;
            worker.write(block, tables_.data() + first, std::min(tables_.size(), first + perBlock_) - first, run_);
            bool wake = false;
            {
                std::lock_guard lock(mutex_);
                block.ready.store(true, std::memory_order_release);
                wake = awaited_ == index;
            }
            if (wake)
                readyChanged_.notify_one();
        }
    }

    /// The block's text, log lines and schema switches as one thread makes them; the tables that the
    /// worker did not write whole are written here.
    void handOver(const Block& block, std::size_t first, std::size_t last,
                  const std::function<void(std::size_t)>& written)
    {
        std::size_t done = 0;
        std::size_t text = 0;
        std::size_t log = 0;
        // The marks [done, end) in one write; false, with nothing written, when their bytes cannot be.
        const auto put = [&](std::size_t end) {
            if (end == done)
                return true;
            const Mark& mark = block.marks[end - 1];
            if (file_ != nullptr) {
                if (!file_->writeEncodedPieces(block.encoded, done, end))
                    return false;
            } else {
                run_.out.write(block.text.data() + text, static_cast<std::streamsize>(mark.textEnd - text));
            }
            if (run_.log != nullptr && mark.logEnd != log)
                run_.log->write(block.log.data() + log, static_cast<std::streamsize>(mark.logEnd - log));
            if (mark.afterSwitch)
                main_.setCurrentSchema(block.schemas[mark.schema]);
            text = mark.textEnd;
            log = mark.logEnd;
            done = end;
            return true;
        };
        const std::size_t count = block.marks.size();
        // Nothing was written before the first switch: it is made here, against the real current schema.
        std::size_t switchAt = count;
        if (block.switched) {
            for (switchAt = 0; switchAt < count && !block.marks[switchAt].afterSwitch; ++switchAt) {
            }
        }
        // With a callback each table's text is out before its call, as from one thread; else a block is
        // written in one piece, or two around the switch.
        const std::size_t step = written ? 1 : count;
        while (done < count) {
            if (done == switchAt)
                switchDdlSchema(run_.out, main_, block.firstSchema, run_.mask, run_.callback, run_.context);
            const std::size_t end = std::min({count, done + step, done < switchAt ? switchAt : count});
            const std::size_t from = done;
            if (!put(end))
                break;
            if (written) {
                for (std::size_t index = from; index < end; ++index)
                    written(first + index);
            }
        }
        rewrite(first + done, last, written);
    }

    void rewrite(std::size_t first, std::size_t last, const std::function<void(std::size_t)>& written)
    {
        for (std::size_t index = first; index < last; ++index) {
            if (tables_[index] != nullptr)
                writeTableDdl(run_.out, main_, *tables_[index], run_.mask, run_.callback, run_.context);
            if (written)
                written(index);
        }
    }

    const DdlTableRun& run_;
    DdlGen_Base& main_;
    const std::vector<const Table*>& tables_;
    DdlTableThreads::Pool& pool_;
    const std::size_t perBlock_;
    const std::size_t blockCount_;
    /// Blocks written ahead at most; the first slots of the pool's.
    const std::size_t slotCount_;
    std::vector<Block>& slots_;
    const bool switching_;
    /// The script as an encoding file stream whose encoding the workers can make, else null.
    transcode::utf16_ofstream* file_;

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
    std::vector<std::unique_ptr<Worker>>* workers_ = nullptr;
    /// The clone the calling thread writes blocks with.
    Worker* own_ = nullptr;
    unsigned running_ = 0;
};

} // namespace

DdlTableThreads::DdlTableThreads() : pool_(std::make_unique<Pool>()) {}

DdlTableThreads::~DdlTableThreads() = default;

unsigned DdlTableThreads::run(unsigned count, std::function<void(unsigned)> task)
{
    return pool_->run(count, std::move(task));
}

void DdlTableThreads::wait() noexcept
{
    pool_->wait();
}

void DdlTableThreads::forgetClones() noexcept
{
    pool_->forgetClones();
}

DdlTableShares defaultDdlTableShares()
{
    DdlTableShares shares;
    shares.threads = std::clamp(std::thread::hardware_concurrency(), 1U, kMaxDefaultThreads);
    return shares;
}

void writeTablesInOrder(const DdlTableRun& run, const std::vector<const Table*>& tables, const DdlTableShares& shares,
                        const std::function<void(std::size_t)>& written, DdlTableThreads* threads)
{
    const std::size_t perBlock = std::max<std::size_t>(shares.tablesPerBlock, 1);
    auto* main = dynamic_cast<DdlGen_Base*>(&run.generator);
    if (shares.threads > 1 && main != nullptr && tables.size() >= 2 * perBlock) {
        // No more threads than blocks.
        const auto count =
            static_cast<unsigned>(std::min<std::size_t>(shares.threads, (tables.size() + perBlock - 1) / perBlock));
        // Outlives the run, which waits for its threads when it ends.
        std::optional<DdlTableThreads> ownThreads;
        DdlTableThreads::Pool& pool = (threads != nullptr ? *threads : ownThreads.emplace()).pool();
        OrderedTables ordered(run, *main, tables, perBlock, count, pool);
        if (ordered.start(count) != 0) {
            ordered.writeAll(written);
            return;
        }
    }
    for (std::size_t index = 0; index < tables.size(); ++index) {
        if (tables[index] != nullptr)
            writeTableDdl(run.out, run.generator, *tables[index], run.mask, run.callback, run.context);
        if (written)
            written(index);
    }
}

} // namespace orvo::schema
