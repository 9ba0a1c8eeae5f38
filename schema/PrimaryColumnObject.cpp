/*
 * Implements a column reference that is a single name, so depth 0 is its one valid segment and its
 * texts all come from that name.
 */
#include "schema/PrimaryColumnObject.h"

#include <stdexcept>

namespace orvo::schema {

const sql::Identifier& PrimaryColumnObject::getNameSegment(int depth) const
{
    if (depth != 0)
        throw std::runtime_error("PrimaryColumnObject::getNameSegment() : called with non-zero depth.");
    return name_;
}

std::wstring PrimaryColumnObject::getSqlText() const
{
    return name_.toString();
}

std::wstring PrimaryColumnObject::getDisplayText() const
{
    return name_.toString();
}

std::wstring PrimaryColumnObject::getQuotedText() const
{
    std::wstring text;
    // Room for the name and its two quotes.
    text.reserve(name_.size() + 2);
    text += L'"';
    text += name_;
    text += L'"';
    return text;
}

bool PrimaryColumnObject::isSameColumn(const ColumnObject* other, const IdentMap* map) const
{
    // Checking the depth first means a nested column never matches on its first name alone.
    if (!other || other->getDepth() != 0)
        return false;
    return name_ == sql::mapIdentifier(other->getName(), map);
}

} // namespace orvo::schema
