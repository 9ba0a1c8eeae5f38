// Formatting a run of objects on several threads, the text reaching the writer in object order.
#pragma once

#include <cstddef>
#include <functional>

namespace orvo::xml {
class Utf8XmlWriter;
}

namespace orvo::schema {

/// How a run of objects is shared out. The text written is the same for every setting.
struct FormattingShares {
    /// Threads that format; 1 formats on the calling thread.
    unsigned threads = 1;
    /// Objects formatted together into one block.
    std::size_t objectsPerBlock = 128;
};

/// Up to four threads where the machine has them.
FormattingShares defaultFormattingShares();

/// Calls `format(writer, index)` for each index below `count` and hands the text to `out` in index order; calls
/// `written(index)` on the calling thread once the text of that object has reached `out`. With more than one
/// thread and at least two blocks of objects, blocks are formatted on worker threads, each into a writer of its
/// own of `out`'s kind, while the calling thread writes the finished blocks; `format` must then change nothing
/// that the formatting of other objects reads. The first exception of `format` reaches the caller after the text and
/// `written` calls of the objects before it; the workers are stopped before any exception leaves.
void formatInOrder(xml::Utf8XmlWriter& out, std::size_t count, const FormattingShares& shares,
                   const std::function<void(xml::Utf8XmlWriter&, std::size_t)>& format,
                   const std::function<void(std::size_t)>& written);

/// As above, with the objects gathered while the first of them are formatted: `collect(begin, end)` is called on
/// the calling thread for consecutive ranges from 0 up to `count`, and `format` is called for an index only after
/// the range holding it was collected.
void formatInOrder(xml::Utf8XmlWriter& out, std::size_t count, const FormattingShares& shares,
                   const std::function<void(std::size_t, std::size_t)>& collect,
                   const std::function<void(xml::Utf8XmlWriter&, std::size_t)>& format,
                   const std::function<void(std::size_t)>& written);

} // namespace orvo::schema
