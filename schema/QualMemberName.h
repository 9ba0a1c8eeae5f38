// A column name followed by a path of attribute names into an object-type column.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/ColumnNameList.h"

#include <string>

namespace orvo::schema {

class QualMemberName {
public:
    QualMemberName() = default;
    /// That name, no members.
    explicit QualMemberName(const sql::Identifier& name) : name_(name) {}
    /// Parsed as assign() does.
    explicit QualMemberName(const std::wstring& text);
    QualMemberName(const QualMemberName&) = default;
    QualMemberName& operator=(const QualMemberName&) = default;

    /// Replaces name and members by the parse of the text: a text that starts with a double quote is
    /// a chain of quoted names joined by points; any other text is the name whole.
    void assign(const std::wstring& text);

    const sql::Identifier& getName() const { return name_; }
    /// 0 for a plain column.
    unsigned getMemberCount() const { return members_.getColumnCount(); }
    const ColumnNameList& getMembers() const { return members_; }
    /// Depth 0 the name, depth d member d; a depth beyond the members throws std::range_error.
    const sql::Identifier& getNameSegment(int depth) const;

    /// The bare name without members, else every segment quoted and joined by points.
    std::wstring getSqlText() const;
    /// The segments joined by points, without quotes.
    std::wstring getDisplayText() const;
    /// Always quoted.
    std::wstring getQuotedText() const;

    bool operator==(const QualMemberName& other) const;
    bool operator!=(const QualMemberName& other) const { return !(*this == other); }
    bool operator<(const QualMemberName& other) const;
    /// The other's name passed through the map must equal this name; the members must be equal exactly.
    bool isSame(const QualMemberName& other, const IdentMap* map) const;

private:
    sql::Identifier name_;
    ColumnNameList members_;
};

} // namespace orvo::schema
