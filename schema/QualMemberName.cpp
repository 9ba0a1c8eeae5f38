/*
 * Parses, renders and compares a column name with its path of members. assign() splits a quoted
 * chain into the name and the member list, and the text methods join them again. Comparisons take
 * the name first and the members after it.
 */
#include "schema/QualMemberName.h"

#include "foundation/util/CharClass.h"

namespace orvo::schema {

QualMemberName::QualMemberName(const std::wstring& text)
{
    assign(text);
}

void QualMemberName::assign(const std::wstring& text)
{
    // Results are collected in locals and stored at the end, so the old value is replaced as a
    // whole.
    sql::Identifier name;
    ColumnNameList members;
    if (!text.empty() && text.front() != L'"') {
        // An unquoted text is not split: A.B becomes one name that contains the point.
        name = text;
    } else if (!text.empty()) {
        std::size_t end = text.size();
        while (end > 0 && util::isSpace(text[end - 1]))
            --end;
        // pos is the opening quote of the current piece, taken as such without a check.
        std::size_t pos = 0;
        while (end > 0) {
            const std::size_t start = pos + 1;
            // For "ADDR"."CITY" the first pass finds quotes at 0 and 5 and the point at 6; the
            // second starts at 7 and ends at the closing quote at 12.
            const std::size_t close = start < end ? text.find(L'"', start) : std::wstring::npos;
            // An unclosed piece ends the parse, and the pieces read before it are kept.
            if (close == std::wstring::npos || close >= end)
                break;
            const sql::Identifier piece(text.data() + start, text.data() + close);
            if (name.empty())
                name = piece;
            else
                members.appendColumn(piece);
            const std::size_t point = close + 1;
            // Anything but a point with text after it ends the chain; the remainder is ignored.
            if (point >= end || text[point] != L'.' || point + 1 >= end)
                break;
            pos = point + 1;
        }
    }
    name_ = name;
    members_ = std::move(members);
}

const sql::Identifier& QualMemberName::getNameSegment(int depth) const
{
    if (depth == 0)
        return name_;
    // Members count from 1, so the depth serves directly as the id. A negative depth turns into a
    // huge unsigned value and is thus beyond the members.
    return members_.getColumnName(static_cast<unsigned>(depth));
}

std::wstring QualMemberName::getSqlText() const
{
    if (members_.isEmpty())
        return name_.toString();
    return getQuotedText();
}

std::wstring QualMemberName::getDisplayText() const
{
    if (members_.isEmpty())
        return name_.toString();
    std::wstring text;
    // Only a size estimate; longer names make the string grow.
    text.reserve(name_.size() + 31 * members_.getColumnCount());
    text += name_;
    text += L'.';
    text += members_.getText(L".", nullptr);
    return text;
}

std::wstring QualMemberName::getQuotedText() const
{
    std::wstring text;
    text.reserve(name_.size() + 33 * members_.getColumnCount() + 2);
    text += L'"';
    text += name_;
    if (!members_.isEmpty()) {
        // The separator closes one quote and opens the next, so only the outermost quotes are
        // added separately.
        text += L"\".\"";
        text += members_.getText(L"\".\"", nullptr);
    }
    text += L'"';
    return text;
}

bool QualMemberName::operator==(const QualMemberName& other) const
{
    return name_ == other.name_ && members_.hasSameColumns(other.members_, nullptr, true, false);
}

bool QualMemberName::operator<(const QualMemberName& other) const
{
    if (name_ < other.name_)
        return true;
    // Members only break a tie between equal names.
    if (name_ == other.name_)
        return members_ < other.members_;
    return false;
}

bool QualMemberName::isSame(const QualMemberName& other, const IdentMap* map) const
{
    if (name_ != sql::mapIdentifier(other.name_, map))
        return false;
    const unsigned count = members_.getColumnCount();
    // Equal counts must be established first, since the loop uses the same ids on both lists.
    if (count != other.members_.getColumnCount())
        return false;
    for (unsigned id = 1; id <= count; ++id) {
        if (members_.getColumnName(id) != other.members_.getColumnName(id))
            return false;
    }
    return true;
}

} // namespace orvo::schema
