// The grants of one object and of its columns, in an order the server accepts them.
#pragma once

#include "foundation/sql/Identifier.h"

#include <utility>
#include <vector>

namespace orvo::schema {

class ObjGrants;
class Priv;
class Table;
class View;

/// Entries point into the model, which must outlive the collection. Owner-granted entries come first,
/// sorted; then each other grantor's grant after a grant that gave it the privilege with grant option;
/// then the grants that can never be placed so.
class DdlPrivColl {
public:
    /// The privilege and its column; a null column for a grant on the object itself.
    using Entry = std::pair<const Priv*, const sql::Identifier*>;
    using const_iterator = std::vector<Entry>::const_iterator;

    DdlPrivColl() = default;

    static DdlPrivColl build(const ObjGrants& grants);
    /// The table's own grants and those of all its columns.
    static DdlPrivColl build(const Table& table);
    /// The view's own grants and those of all its columns.
    static DdlPrivColl build(const View& view);

    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    using List = std::vector<Entry>;

    /// Appends each grant with the column to `owner` when its grantor is the owner, else to `others`.
    static void split(const ObjGrants& grants, const sql::Identifier* column, List& owner, List& others);
    static bool less(const Entry& lhs, const Entry& rhs);
    static void sort(List& list);
    /// Orders both lists and moves `others` behind `owner`.
    static void merge(List& owner, List& others);

    List entries_;
};

} // namespace orvo::schema
