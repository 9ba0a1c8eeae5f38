/*
 * Builds ICU collation keys for the objects' names and orders the list by comparing those keys as
 * plain C strings. sortByCaption opens the collators, splits the list into chunks, has makeKeys
 * fill one buffer per chunk, then joins the threads and sorts pointers into the buffers. If a
 * collator cannot be opened, the whole list goes through sortWithQCollator instead, so keys from
 * two sources are not compared with each other. The buffers must stay unchanged from the join
 * until the sort ends.
 */
#include "workspace/CaptionOrder.h"

#include "app/UiText.h"
#include "schema/SchemaObject.h"

#include <QCollator>
#include <QString>

#include <unicode/ucol.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace orvo {

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorHandle = std::unique_ptr<UCollator, CollatorCloser>;

// A collator set up as QCollator sets up its own with the default options (case sensitive, no numeric
// mode, punctuation not ignored), so that its sort keys are QCollator's.
CollatorHandle openCollator(const QLocale& locale)
{
    // ICU locale names take underscores, so a tag such as "pt-PT" is passed as "pt_PT".
    const QByteArray name = locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    // ICU calls return at once when the status they are given already holds a failure, so it has
    // to start as success.
    UErrorCode status = U_ZERO_ERROR;
    CollatorHandle collator(ucol_open(name.constData(), &status));
    if (U_FAILURE(status))
        return nullptr;
    // A failure in one of these calls makes the following ones do nothing and stays in status, so
    // a single check after the last is enough. Warnings, such as a fallback to another locale's
    // rules, do not count as failures.
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status))
        return nullptr;
    return collator;
}

// Holds an offset rather than a pointer because the buffer may be reallocated while later keys are
// appended.
struct KeyedObject {
    std::size_t keyOffset = 0;
    schema::SchemaObject* object = nullptr;
};

// The keys of objects [begin, end) appended to one buffer; each key ends with its zero byte.
void makeKeys(const UCollator* collator, const std::vector<schema::SchemaObject*>& objects, std::size_t begin,
              std::size_t end, std::vector<KeyedObject>& keyed, std::vector<std::uint8_t>& buffer)
{
    buffer.reserve((end - begin) * 32);
    std::u16string units;
    QString caption;
    for (std::size_t index = begin; index < end; ++index) {
        // The caption's UTF-16 units as the navigator shows them; names below the surrogates are copied
        // without a QString.
        const sql::Identifier& name = objects[index]->getName();
        const UChar* text = nullptr;
        std::size_t textLength = 0;
        if (std::all_of(name.begin(), name.end(), [](wchar_t ch) { return static_cast<std::uint32_t>(ch) < 0xD800; })) {
            units.assign(name.begin(), name.end());
            text = reinterpret_cast<const UChar*>(units.data());
            textLength = units.size();
        } else {
            caption = util::toQString(name);
            text = reinterpret_cast<const UChar*>(caption.utf16());
            textLength = static_cast<std::size_t>(caption.size());
        }
        const std::size_t offset = buffer.size();
        // A first guess that usually spares a second call: a name of 10 units gets 16 + 30 = 46
        // bytes. The surplus is cut off again below.
        std::size_t room = 16 + textLength * 3;
        buffer.resize(offset + room);
        auto length = static_cast<std::size_t>(ucol_getSortKey(collator, text, static_cast<int32_t>(textLength),
                                                               buffer.data() + offset, static_cast<int32_t>(room)));
        // ICU returns the length the key needs even when it did not fit, so one retry with exactly
        // that room succeeds.
        if (length > room) {
            room = length;
            buffer.resize(offset + room);
            length = static_cast<std::size_t>(ucol_getSortKey(collator, text, static_cast<int32_t>(textLength),
                                                              buffer.data() + offset, static_cast<int32_t>(room)));
        }
        if (length == 0) { // no key: an empty one sorts first, as QCollator's empty key does
            buffer.resize(offset + 1);
            buffer[offset] = 0;
        } else {
            // The length ICU returns includes the terminating zero, so the next key starts right
            // behind it.
            buffer.resize(offset + length);
        }
        // Slots are addressed by the object's index in the full list, so threads working on
        // separate ranges write to separate elements and need no lock.
        keyed[index].keyOffset = offset;
        keyed[index].object = objects[index];
    }
}

void sortWithQCollator(std::vector<schema::SchemaObject*>& objects, const QLocale& locale)
{
    const QCollator collator(locale);
    std::vector<std::pair<QCollatorSortKey, schema::SchemaObject*>> keyed;
    keyed.reserve(objects.size());
    for (schema::SchemaObject* object : objects)
        keyed.emplace_back(collator.sortKey(util::toQString(object->getName())), object);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& left, const auto& right) { return left.first.compare(right.first) < 0; });
    for (std::size_t index = 0; index < keyed.size(); ++index)
        objects[index] = keyed[index].second;
}

} // namespace

void sortByCaption(std::vector<schema::SchemaObject*>& objects, QLocale locale)
{
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    constexpr std::size_t kThreadedSize = 4000;
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const std::size_t threads =
        objects.size() < kThreadedSize ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    // Rounded up so that the chunks cover the list: 10001 objects on 4 threads give chunks of
    // 2501, the last one holding 2498. An empty list gives 0, but then the loop that divides by
    // chunk does not run.
    const std::size_t chunk = (objects.size() + threads - 1) / threads;
    // A collator per thread: a collator is not to be shared between threads.
    std::vector<CollatorHandle> collators;
    for (std::size_t part = 0; part < threads; ++part) {
        collators.push_back(openCollator(locale));
        if (collators.back() == nullptr) {
            sortWithQCollator(objects, locale);
            return;
        }
    }
    // Both vectors get their full size before a thread starts, because the workers hold references
    // to them and their elements.
    std::vector<KeyedObject> keyed(objects.size());
    std::vector<std::vector<std::uint8_t>> buffers(threads);
    std::vector<std::thread> workers;
    for (std::size_t part = 1; part < threads && part * chunk < objects.size(); ++part)
        workers.emplace_back(makeKeys, collators[part].get(), std::cref(objects), part * chunk,
                             std::min(objects.size(), (part + 1) * chunk), std::ref(keyed), std::ref(buffers[part]));
    // The calling thread makes the first chunk's keys itself, so only threads - 1 workers are
    // started.
    makeKeys(collators[0].get(), objects, 0, std::min(chunk, objects.size()), keyed, buffers[0]);
    for (std::thread& worker : workers)
        worker.join();

    struct Ordered {
        const char* key;
        schema::SchemaObject* object;
    };
    std::vector<Ordered> ordered(objects.size());
    for (std::size_t index = 0; index < objects.size(); ++index) {
        // Index / chunk finds the buffer again: with chunks of 2501, object 5002 has its key in
        // buffer 2.
        const std::vector<std::uint8_t>& buffer = buffers[index / chunk];
        ordered[index] = {reinterpret_cast<const char*>(buffer.data() + keyed[index].keyOffset), keyed[index].object};
    }
    // strcmp compares bytes as unsigned and stops at the zero, which fits ICU sort keys, as they
    // hold no zero byte before their end.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Ordered& left, const Ordered& right) { return std::strcmp(left.key, right.key) < 0; });
    for (std::size_t index = 0; index < objects.size(); ++index)
        objects[index] = ordered[index].object;
}

} // namespace orvo
