// A list of column references numbered from 1, which may have holes until every ID has arrived.
#pragma once

#include "foundation/sql/Identifier.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {

class ColumnObject;
class DbObjectVisitor;

class ColumnList {
public:
    ColumnList();
    /// Deep copy: each column cloned, each hole kept.
    ColumnList(const ColumnList& other);
    ColumnList(ColumnList&& other) noexcept;
    ColumnList& operator=(const ColumnList& other);
    ColumnList& operator=(ColumnList&& other) noexcept;
    virtual ~ColumnList();

    /// A deep copy of the same class.
    virtual std::unique_ptr<ColumnList> clone() const;
    /// The head names, each through the map, joined by the separator (null means ","); throws on a hole.
    virtual std::wstring getText(const wchar_t* separator, const IdentMap* map) const;
    /// Calls accept() of every column in order; throws on a hole.
    virtual void accept(DbObjectVisitor& visitor);

    /// The number of positions, holes included.
    unsigned getColumnCount() const { return static_cast<unsigned>(columns_.size()); }
    bool isEmpty() const { return columns_.empty(); }
    /// True when the list has no hole.
    bool isComplete() const;

    // The adders take ownership of the column only when they return normally, so a caller
    // keeps a new column in a std::unique_ptr until the call has returned and then releases it.

    /// Appends the column (not null) and sets its ID to the new count.
    void appendColumn(ColumnObject* column);
    /// Places the column at the position of its own ID, adding holes as needed; throws for null,
    /// ID 0 or a taken position.
    void insertColumn(ColumnObject* column);
    /// insertColumn() when the column has an ID, else appendColumn().
    void addColumn(ColumnObject* column);
    void add(ColumnObject* column) { addColumn(column); }

    /// The column with that ID; std::range_error for 0 or beyond the count, std::runtime_error for a hole.
    ColumnObject* getColumn(unsigned id);
    const ColumnObject* getColumn(unsigned id) const;
    /// The column at the position (from 1 to the count), null for a hole: for walks that skip the holes.
    const ColumnObject* entryAt(unsigned id) const noexcept { return columns_[id - 1].get(); }
    const sql::Identifier& getColumnName(unsigned id) const;
    /// The column's name through the map.
    const sql::Identifier& getColumnName(unsigned id, const IdentMap* map) const;
    /// The first column of exactly that name, holes skipped; null when none.
    ColumnObject* getColumnByName(const sql::Identifier& name);
    const ColumnObject* getColumnByName(const sql::Identifier& name) const;
    /// The 1-based position of the first column of exactly that name; 0 when none.
    unsigned getColumnID(const sql::Identifier& name) const;
    std::wstring getNamesText(const wchar_t* separator, const IdentMap* map = nullptr) const
    {
        return getText(separator, map);
    }

    /// With `allowMore` this list may be longer; with `ordered` position by position (with `allowMore`
    /// `other` is a prefix), else every column of `other` occurs somewhere in this list.
    bool hasSameColumns(const ColumnList& other, const IdentMap* map, bool ordered, bool allowMore) const;
    /// Name by name; a proper prefix is less.
    bool operator<(const ColumnList& other) const;

    /// Sets the IDs to 1, 2, ... in list order.
    void renumberColumns();
    /// Sorts by head name (identifier order); holes go last.
    void sortByName();

private:
    void copyFrom(const ColumnList& other);

    std::vector<std::unique_ptr<ColumnObject>> columns_;
};

} // namespace orvo::schema
