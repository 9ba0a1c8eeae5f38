/*
 * Stores owned columns in a vector where ID n sits at index n - 1 and a null entry marks a hole.
 * Columns may arrive in order, through appending, or in any order by ID, which leaves holes until
 * the rest have come. Operations that need the whole list throw on a hole, while name searches,
 * renumbering and sorting tolerate it. After sorting, the IDs held by the columns no longer match
 * their positions until renumberColumns() is called.
 */
#include "schema/ColumnList.h"

#include "schema/ColumnObject.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>

namespace orvo::schema {

ColumnList::ColumnList() = default;

ColumnList::ColumnList(const ColumnList& other)
{
    copyFrom(other);
}

ColumnList::ColumnList(ColumnList&& other) noexcept = default;

ColumnList& ColumnList::operator=(const ColumnList& other)
{
    if (this != &other) {
        // The copy is built in full before the swap, so a clone that throws leaves this list
        // unchanged.
        ColumnList copy(other);
        columns_.swap(copy.columns_);
    }
    return *this;
}

ColumnList& ColumnList::operator=(ColumnList&& other) noexcept = default;

ColumnList::~ColumnList() = default;

void ColumnList::copyFrom(const ColumnList& other)
{
    columns_.reserve(other.columns_.size());
    // A hole is copied as null to keep every later column at its position.
    for (const auto& column : other.columns_)
        columns_.push_back(column ? column->clone() : nullptr);
}

std::unique_ptr<ColumnList> ColumnList::clone() const
{
    // Makes a plain ColumnList, so a derived list has to override this to keep its class.
    return std::make_unique<ColumnList>(*this);
}

bool ColumnList::isComplete() const
{
    return std::all_of(columns_.begin(), columns_.end(), [](const auto& column) { return column != nullptr; });
}

std::wstring ColumnList::getText(const wchar_t* separator, const IdentMap* map) const
{
    if (!separator)
        separator = L",";
    const std::size_t separatorLength = std::wcslen(separator);
    std::wstring text;
    // A size estimate of 30 characters a name, not a limit: three columns joined by "," reserve 3
    // * (1 + 30) = 93.
    text.reserve(columns_.size() * (separatorLength + 30));
    for (const auto& column : columns_) {
        if (!column)
            throw std::runtime_error("ColumnList::getText(): list is not complete.");
        if (!text.empty())
            text.append(separator, separatorLength);
        text += sql::mapIdentifier(column->getName(), map);
    }
    return text;
}

void ColumnList::accept(DbObjectVisitor& visitor)
{
    // The check is made column by column, so the visitor has already seen the columns before a
    // hole when this throws.
    for (const auto& column : columns_) {
        if (!column)
            throw std::runtime_error("ColumnList::accept(): list is not complete.");
        column->accept(visitor);
    }
}

void ColumnList::appendColumn(ColumnObject* column)
{
    if (!column)
        throw std::runtime_error("ColumnList::appendColumn(): NULL pointer passed!");
    // Room for three costs nothing, the allocator's smallest block holds them; short lists then never grow.
    if (columns_.capacity() == 0)
        columns_.reserve(3);
    // If the vector has to grow and fails, no unique_ptr has taken the column yet and the caller
    // still owns it.
    columns_.emplace_back(column);
    // Set after the insertion, so the new size is the 1-based position; an ID held before is
    // overwritten.
    column->setID(static_cast<unsigned>(columns_.size()));
}

void ColumnList::insertColumn(ColumnObject* column)
{
    if (!column)
        throw std::runtime_error("ColumnList::insertColumn(): NULL pointer passed!");
    const unsigned id = column->getID();
    if (id == 0)
        throw std::runtime_error("ColumnList::insertColumn(): zero ID passed!");
    const std::size_t index = id - 1;
    // With two columns held and ID 5, index is 4: resize(4) adds holes for IDs 3 and 4, and the
    // column lands at position 5.
    if (index >= columns_.size()) {
        // Grow first so that a failing allocation leaves the column with the caller.
        columns_.reserve(index + 1);
        columns_.resize(index);
        columns_.emplace_back(column);
        return;
    }
    // Checked before reset(), which would otherwise delete the column already there.
    if (columns_[index])
        throw std::runtime_error("ColumnList::insertColumn(): duplicate entry!");
    columns_[index].reset(column);
}

void ColumnList::addColumn(ColumnObject* column)
{
    // Null takes the append branch, where it is rejected with an exception.
    if (column && column->getID() != 0)
        insertColumn(column);
    else
        appendColumn(column);
}

const ColumnObject* ColumnList::getColumn(unsigned id) const
{
    // ID 0 must be caught before the subtraction below, which would wrap around for an unsigned
    // value.
    if (id == 0 || id > columns_.size())
        throw std::range_error("ColumnList::getColumn(ID): ID is out of range");
    const auto& column = columns_[id - 1];
    if (!column)
        throw std::runtime_error("ColumnList::getColumn(ID): list is not complete.");
    return column.get();
}

ColumnObject* ColumnList::getColumn(unsigned id)
{
    // Casting const away is valid here because this overload runs on a non-const list.
    return const_cast<ColumnObject*>(static_cast<const ColumnList*>(this)->getColumn(id));
}

const sql::Identifier& ColumnList::getColumnName(unsigned id) const
{
    return getColumn(id)->getName();
}

const sql::Identifier& ColumnList::getColumnName(unsigned id, const IdentMap* map) const
{
    return sql::mapIdentifier(getColumn(id)->getName(), map);
}

const ColumnObject* ColumnList::getColumnByName(const sql::Identifier& name) const
{
    for (const auto& column : columns_) {
        if (column && column->getName() == name)
            return column.get();
    }
    return nullptr;
}

ColumnObject* ColumnList::getColumnByName(const sql::Identifier& name)
{
    return const_cast<ColumnObject*>(static_cast<const ColumnList*>(this)->getColumnByName(name));
}

unsigned ColumnList::getColumnID(const sql::Identifier& name) const
{
    // Returns the position rather than the column's stored ID, so the result is right even after
    // sortByName().
    for (std::size_t index = 0; index < columns_.size(); ++index) {
        if (columns_[index] && columns_[index]->getName() == name)
            return static_cast<unsigned>(index + 1);
    }
    return 0;
}

bool ColumnList::hasSameColumns(const ColumnList& other, const IdentMap* map, bool ordered, bool allowMore) const
{
    // Once this has passed, this list is at least as long as the other, so the ordered loop can
    // index both by the other's length.
    if (allowMore ? columns_.size() < other.columns_.size() : columns_.size() != other.columns_.size())
        return false;
    const auto notComplete = [] { throw std::runtime_error("ColumnList::hasSameColumns(): list is not complete."); };
    if (ordered) {
        for (std::size_t index = 0; index < other.columns_.size(); ++index) {
            const ColumnObject* mine = columns_[index].get();
            const ColumnObject* theirs = other.columns_[index].get();
            if (!mine || !theirs)
                notComplete();
            if (!mine->isSameColumn(theirs, map))
                return false;
        }
        return true;
    }
    // A match is not used up: two equal columns in the other list may both be matched by one
    // column here.
    for (const auto& theirs : other.columns_) {
        if (!theirs)
            notComplete();
        bool found = false;
        for (const auto& mine : columns_) {
            // The search stops at the first match, so a hole behind it goes unnoticed in that
            // pass.
            if (!mine)
                notComplete();
            if (mine->isSameColumn(theirs.get(), map)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

bool ColumnList::operator<(const ColumnList& other) const
{
    for (std::size_t index = 0;; ++index) {
        // The other list's end is tested first, so equal lists give false both ways; (A) against
        // (A, B) reaches index 1 and gives true.
        if (index >= other.columns_.size())
            return false;
        if (index >= columns_.size())
            return true;
        const ColumnObject* mine = columns_[index].get();
        const ColumnObject* theirs = other.columns_[index].get();
        if (!mine || !theirs)
            throw std::runtime_error("ColumnList::operator==(): list is not complete.");
        // Equal names pass both tests, and the next position decides.
        if (theirs->getName() < mine->getName())
            return false;
        if (mine->getName() < theirs->getName())
            return true;
    }
}

void ColumnList::renumberColumns()
{
    for (std::size_t index = 0; index < columns_.size(); ++index) {
        // Holes are skipped but still counted, so each ID stays equal to the position.
        if (columns_[index])
            columns_[index]->setID(static_cast<unsigned>(index + 1));
    }
}

void ColumnList::sortByName()
{
    // Stable, so columns of equal name keep their relative order.
    std::stable_sort(columns_.begin(), columns_.end(), [](const auto& lhs, const auto& rhs) {
        // A column comes before a hole, and two holes compare as equivalent, which keeps the
        // strict ordering that the sort requires.
        if (!lhs || !rhs)
            return lhs != nullptr && rhs == nullptr;
        return lhs->getName() < rhs->getName();
    });
}

} // namespace orvo::schema
