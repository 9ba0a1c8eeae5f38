// Root of the column references held by column lists.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/DbObject.h"

#include <memory>
#include <string>

namespace orvo::schema {

class ColumnObject : public DbObject {
public:
    /// Calls the visitor's operation for a bare column name with getName().
    void accept(DbObjectVisitor& visitor) override;

    /// A new heap copy of the same dynamic class.
    virtual std::unique_ptr<ColumnObject> clone() const = 0;
    /// The column name; for a nested column the head name.
    virtual const sql::Identifier& getName() const = 0;
    /// The number of member names after the column name; 0 for a plain column.
    virtual int getDepth() const = 0;
    /// Segment `depth` of the name, 0 being the column name.
    virtual const sql::Identifier& getNameSegment(int depth) const = 0;
    /// Unquoted for a plain name; every segment quoted for a member path.
    virtual std::wstring getSqlText() const = 0;
    /// The segments joined by points, without quotes.
    virtual std::wstring getDisplayText() const = 0;
    /// Always quoted.
    virtual std::wstring getQuotedText() const = 0;
    /// True when `other` names the same column; the map applies to the other column's names only.
    virtual bool isSameColumn(const ColumnObject* other, const IdentMap* map) const = 0;

    /// The name as plain text: the segments joined by points, unquoted.
    std::wstring getNameText() const { return getDisplayText(); }

    /// The 1-based position in the list that holds the column; 0 when not placed.
    unsigned getID() const { return id_; }
    void setID(unsigned id) { id_ = id; }
    void setId(unsigned id) { id_ = id; }

protected:
    ColumnObject() = default;
    explicit ColumnObject(unsigned id) : id_(id) {}
    ColumnObject(const ColumnObject&) = default;
    ColumnObject& operator=(const ColumnObject&) = default;

private:
    unsigned id_ = 0;
};

} // namespace orvo::schema
