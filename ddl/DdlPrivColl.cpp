// Collecting and ordering the grants of an object and its columns.
#include "ddl/DdlPrivColl.h"

#include "ddl/DdlTableColumns.h"
#include "foundation/util/Utf16.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"

#include <algorithm>
#include <string_view>

namespace orvo::schema {

DdlPrivColl DdlPrivColl::build(const ObjGrants& grants)
{
    DdlPrivColl result;
    if (grants.isEmpty())
        return result;
    List others;
    split(grants, nullptr, result.entries_, others);
    merge(result.entries_, others);
    return result;
}

DdlPrivColl DdlPrivColl::build(const Table& table)
{
    DdlPrivColl result;
    List others;
    if (!table.getGrants().isEmpty())
        split(table.getGrants(), nullptr, result.entries_, others);
    const unsigned count = table.getColumns().getColumnCount();
    for (unsigned position = 1; position <= count; ++position) {
        const TableColumn* column = tableColumnAt(table, position);
        if (!column->getGrants().isEmpty())
            split(column->getGrants(), &column->getName(), result.entries_, others);
    }
    if (!result.entries_.empty() || !others.empty())
        merge(result.entries_, others);
    return result;
}

DdlPrivColl DdlPrivColl::build(const View& view)
{
    DdlPrivColl result;
    List others;
    if (!view.getGrants().isEmpty())
        split(view.getGrants(), nullptr, result.entries_, others);
    for (unsigned position = 1; position <= view.getColumnCount(); ++position) {
        const ViewColumn* column = view.getColumn(position);
        if (!column->getGrants().isEmpty())
            split(column->getGrants(), &column->getName(), result.entries_, others);
    }
    if (!result.entries_.empty() || !others.empty())
        merge(result.entries_, others);
    return result;
}

void DdlPrivColl::split(const ObjGrants& grants, const sql::Identifier* column, List& owner, List& others)
{
    for (const Priv& privilege : grants)
        (privilege.isGrantorOwner() ? owner : others).emplace_back(&privilege, column);
}

bool DdlPrivColl::less(const Entry& lhs, const Entry& rhs)
{
    const Priv& left = *lhs.first;
    const Priv& right = *rhs.first;
    if (left.isGrantorOwner() != right.isGrantorOwner())
        return left.isGrantorOwner();
    if (!(left.getGrantor() == right.getGrantor()))
        return left.getGrantor() < right.getGrantor();
    if (!(left.getGrantee() == right.getGrantee()))
        return left.getGrantee() < right.getGrantee();
    if ((lhs.second == nullptr) != (rhs.second == nullptr))
        return lhs.second == nullptr;
    if (lhs.second != nullptr && !(*lhs.second == *rhs.second))
        return *lhs.second < *rhs.second;
    // Privilege names order as UTF-16 code units, as a wide-string comparison over UTF-16 would.
    return util::compareUtf16Units(std::wstring_view(left.getPrivTypeName()),
                                   std::wstring_view(right.getPrivTypeName())) < 0;
}

void DdlPrivColl::sort(List& list)
{
    std::stable_sort(list.begin(), list.end(), less);
}

void DdlPrivColl::merge(List& owner, List& others)
{
    if (owner.size() > 1)
        sort(owner);
    if (others.size() > 1)
        sort(others);
    // A grant by another user is placeable once a grant that gave that user the same privilege with grant
    // option is placed; a column grant may follow an object grant, never the other way round. Every move
    // restarts the scan, so a grant enabled by one placed later is found on the next pass.
    const auto enables = [](const Entry& given, const Entry& grant) {
        const Priv& a = *given.first;
        const Priv& b = *grant.first;
        return a.hasGrantOption() && a.getPrivType() == b.getPrivType() && a.getGrantee() == b.getGrantor() &&
               (given.second == nullptr || (grant.second != nullptr && *grant.second == *given.second));
    };
    bool moved = true;
    while (moved && !others.empty()) {
        moved = false;
        for (auto grant = others.begin(); grant != others.end(); ++grant) {
            const bool placeable =
                std::any_of(owner.begin(), owner.end(), [&](const Entry& given) { return enables(given, *grant); });
            if (placeable) {
                owner.push_back(*grant);
                others.erase(grant);
                moved = true;
                break;
            }
        }
    }
    owner.insert(owner.end(), others.begin(), others.end());
    others.clear();
}

} // namespace orvo::schema
