/*
 * Stores a trigger's data and converts its firing events between text and a bit set. Event text is
 * cut at commas, each piece is matched against the event names, and the matching bit is set;
 * getFiringEventsText() walks the bits the other way. Names of owners and base objects pass
 * through an optional identifier map when read, so the stored values stay unmapped. Columns live
 * in a list that takes ownership of them.
 */
#include "schema/TriggerImpl.h"

#include "schema/DbObjectVisitor.h"
#include "schema/TriggerColumn.h"

#include <cwchar>
#include <memory>

namespace orvo::schema {

namespace {

// A null end means the text runs to its NUL.
const wchar_t* endOf(const wchar_t* begin, const wchar_t* end)
{
    return end ? end : begin + std::wcslen(begin);
}

// True when the name begins with the text; the name's NUL stops the comparison, so a text
// longer than the name never matches and nothing past the name is read.
bool namePrefixedBy(const wchar_t* name, const wchar_t* begin, const wchar_t* end)
{
    for (const wchar_t* text = begin; text != end; ++text, ++name) {
        if (*name == L'\0' || *name != *text)
            return false;
    }
    return true;
}

} // namespace

TriggerImpl::TriggerImpl() = default;

TriggerImpl::TriggerImpl(const TriggerImpl& other) = default;

TriggerImpl::~TriggerImpl() = default;

int TriggerImpl::getObjectType() const
{
    return objtype::kTrigger;
}

void TriggerImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitTrigger(*this);
}

std::unique_ptr<Trigger> TriggerImpl::clone() const
{
    return std::make_unique<TriggerImpl>(*this);
}

void TriggerImpl::addFiringEvent(const wchar_t* begin, const wchar_t* end)
{
    if (!begin)
        return;
    end = endOf(begin, end);
    // An empty text would begin every name; it names no event.
    if (end <= begin)
        return;
    // The lowest matching bit wins, so a shortened name can be ambiguous: "LOGO" sets LOGON (bit
    // 6), not LOGOFF (bit 7).
    for (int bit = 0; bit < kEventCount; ++bit) {
        if (namePrefixedBy(getEventName(bit), begin, end)) {
            // Adds to the set, so earlier events stay and a repeated one has no effect.
            firingEvents_ |= std::uint32_t{1} << bit;
            return;
        }
    }
}

void TriggerImpl::setFiringEvents(int events)
{
    // Drops bits that have no event name; -1 becomes 0x7FFFFF, all 23 events.
    firingEvents_ = static_cast<std::uint32_t>(events) & kEventMask;
}

void TriggerImpl::setFiringEvents(const wchar_t* begin, const wchar_t* end)
{
    firingEvents_ = 0;
    if (!begin)
        return;
    end = endOf(begin, end);
    const wchar_t* piece = begin;
    for (const wchar_t* pos = begin;; ++pos) {
        // The end test comes first, so the character at the end is not read. The end also closes
        // the last piece: "INSERT,UPDATE" gives bits 0 and 1, value 3.
        if (pos == end || *pos == L',') {
            if (pos != piece)
                addFiringEvent(piece, pos);
            if (pos == end)
                break;
            piece = pos + 1;
        }
    }
}

void TriggerImpl::addColumn(unsigned id, const sql::Identifier& name, bool inList)
{
    auto column = std::make_unique<TriggerColumn>(id, name, inList);
    // The column is released only after the list has accepted it, so it is still freed if
    // addColumn() throws.
    columns_.addColumn(column.get());
    column.release();
}

const sql::Identifier& TriggerImpl::getTableOwner(const IdentMap* map) const
{
    return sql::mapIdentifier(tableOwner_, map);
}

sql::QualifiedName TriggerImpl::getBaseObject(const IdentMap* map) const
{
    const sql::Identifier& schema = baseObject_.getSchema();
    const sql::Identifier& mapped = sql::mapIdentifier(schema, map);
    // Compares addresses, not text: getting the same object back means the schema was not
    // remapped, and the stored name is returned as it is.
    if (&mapped == &schema)
        return baseObject_;
    return sql::QualifiedName(mapped, baseObject_.getName());
}

std::wstring TriggerImpl::getFiringEventsText(const wchar_t* separator) const
{
    if (!separator)
        separator = L",";
    std::wstring text;
    for (int bit = 0; bit < kEventCount; ++bit) {
        if ((firingEvents_ & (std::uint32_t{1} << bit)) == 0)
            continue;
        // Separators go only between names: bits 0 and 2 give "INSERT,DELETE", and an empty set
        // gives an empty text.
        if (!text.empty())
            text += separator;
        text += getEventName(bit);
    }
    return text;
}

const TriggerColumn* TriggerImpl::getColumn(unsigned id) const
{
    // Only TriggerColumn objects are ever added to this list.
    return static_cast<const TriggerColumn*>(columns_.getColumn(id));
}

// Visits the columns only; accept() visits the trigger itself.
void TriggerImpl::acceptColumns(DbObjectVisitor& visitor)
{
    columns_.accept(visitor);
}

} // namespace orvo::schema
