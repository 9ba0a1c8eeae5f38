// Writing a run of tables through the table pass on several threads, the text reaching the script in table order.
#pragma once

#include "ddl/DdlContentMask.h"
#include "ddl/DdlObjectPasses.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

namespace orvo::schema {

class DdlGenerator;
class Table;

/// How a run of tables is shared out. The text written is the same for every setting.
struct DdlTableShares {
    /// Threads that write; 1 writes on the calling thread.
    unsigned threads = 1;
    /// Tables written together into one block.
    std::size_t tablesPerBlock = 128;
};

/// Up to eight threads where the machine has them.
DdlTableShares defaultDdlTableShares();

/// What every table of a run is written with: writeTableDdl(out, generator, table, mask, callback, context).
struct DdlTableRun {
    std::wostream& out;
    DdlGenerator& generator;
    /// The generator's log stream, or null; the other threads' warnings are handed to it in order.
    std::wostream* log;
    DdlContentMask mask;
    SchemaSwitchCallback callback;
    void* context;
};

/// Threads, block buffers and generator clones kept from one run of tables to the next, so that a script of many
/// runs starts its threads, grows its buffers and clones its generators once. A run takes the clones of an earlier
/// run of the same generator object. A clone keeps the CREATEs it noted itself and learns none of the main
/// generator's, nor does the main generator learn theirs: a note only spares a later pass the work of learning
/// again what the CREATE would give.
/// Used by one run at a time; destroying it waits for its threads to end.
class DdlTableThreads {
public:
    DdlTableThreads();
    ~DdlTableThreads();
    DdlTableThreads(const DdlTableThreads&) = delete;
    DdlTableThreads& operator=(const DdlTableThreads&) = delete;

    /// Runs task(index) for each index below `count` on threads of its own, starting threads as needed; returns
    /// how many tasks run (fewer when the system gives no more threads).
    unsigned run(unsigned count, std::function<void(unsigned)> task);
    /// Waits until every task of the last run has returned.
    void wait() noexcept;
    /// Drops the generator clones: needed before a run whose generator has changed a setting since the last run,
    /// or may be another object at the same address.
    void forgetClones() noexcept;

    /// The threads and the block buffers, for the code that writes the runs.
    class Pool;
    Pool& pool() noexcept { return *pool_; }

private:
    std::unique_ptr<Pool> pool_;
};

/// Writes each non-null table of the list in order and calls `written(index)` (may be empty) on the calling
/// thread once that entry's text has reached `run.out`. The script, the log and the generator's current schema
/// come out as one thread leaves them; the generator notes only the CREATEs written on the calling thread. With more
/// than one thread and at least two blocks, blocks are written on worker threads, each with a clone of the generator
/// and buffers of its own, while the calling thread hands the finished blocks over in order; a block whose text could
/// depend on the schema current before it (it writes something before its first schema switch) is written again on the
/// calling thread. When `run.out` is an encoding file stream whose encoding keeps no state between writes, the workers
/// also encode each table's text, and the calling thread hands the bytes to the file, a block in one write
/// where no `written` call comes between. A table that fails on a worker, or whose text cannot be encoded
/// apart, is written again on the calling thread with the tables after it in its block. The callback and
/// context must be safe to call from several threads at once. The workers run on `threads` where given, else
/// on threads started for this call. The first exception reaches the caller after the text of the tables
/// before it; the workers are stopped and joined first.
void writeTablesInOrder(const DdlTableRun& run, const std::vector<const Table*>& tables, const DdlTableShares& shares,
                        const std::function<void(std::size_t)>& written, DdlTableThreads* threads = nullptr);

} // namespace orvo::schema
