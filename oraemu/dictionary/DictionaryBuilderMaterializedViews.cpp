/*
 * Records materialized views and rewrite equivalences in the emulated dictionary. A view becomes a
 * row of ORAEMU_SNAPSHOTS$ whose columns grow with the server type, and from type 6 it is also an
 * object whose number links that row to OBJ$. Changing its validity later relies on that number to
 * keep both tables in step.
 */
#include "oraemu/dictionary/DictionaryBuilder.h"

#include <stdexcept>

namespace oraemu {

// Returns the new object number, or 0 below server type 6, where no object is created and the row
// carries no OBJ#.
int DictionaryBuilder::addMaterializedView(const MaterializedView& view)
{
    const int code = profile_.serverType();
    // A view that names no container is stored in a table of its own name.
    const std::string container = view.container.empty() ? view.name : view.container;
    std::vector<std::pair<std::string, Value>> row = {
        {"OWNER#", Value(std::int64_t{userNumber(view.owner)})},
        {"NAME", Value(view.name)},
        {"TABLE_NAME", Value(container)},
        {"MASTER_VIEW", Value(view.masterView)},
        {"MASTER_OWNER", Value(view.masterOwner)},
        {"MASTER", Value(view.master)},
        {"MASTER_LINK", Value(view.masterLink)},
        {"CAN_USE_LOG", Value(std::int64_t{view.canUseLog ? 1 : 0})},
        {"UPDATABLE", Value(std::int64_t{view.updatable ? 1 : 0})},
        {"LAST_REFRESH", Value(view.lastRefresh)},
        {"ERROR", Value(std::int64_t{view.errors})},
        {"TYPE", Value(view.refreshType)},
        {"NEXT", Value(view.next)},
        {"START_WITH", Value(view.startWith)},
        {"REFRESH_GROUP", view.refreshGroup ? Value(std::int64_t{*view.refreshGroup}) : Value()},
        {"UPDATE_TRIG", Value(view.updateTrigger)},
        {"UPDATE_LOG", Value(view.updateLog)},
        {"QUERY", Value(view.query)},
    };
    if (code >= 5) {
        row.insert(row.end(),
                   {{"REFRESH_METHOD", Value(view.refreshMethod)},
                    {"FR_OPERATIONS", Value(std::string(view.fastRefreshValid ? "VALID" : "REGENERATE"))},
                    {"CR_OPERATIONS", Value(std::string(view.completeRefreshValid ? "VALID" : "REGENERATE"))},
                    {"MASTER_ROLLBACK_SEG", Value(view.masterRollbackSegment)}});
    }
    int number = 0;
    if (code >= 6) {
        // The object must exist before the row is inserted, because its number fills OBJ#.
        number = addObject(view.owner, view.name, 42, view.valid);
        row.insert(row.end(), {{"OBJ#", Value(std::int64_t{number})},
                               {"STATUS", Value(std::string(view.valid ? "VALID" : "INVALID"))},
                               {"REFRESH_MODE", Value(view.refreshMode)},
                               {"PREBUILT", Value(std::int64_t{view.prebuilt ? 1 : 0})}});
    } else if (view.prebuilt) {
        throw std::invalid_argument("prebuilt materialized views exist from 8.1");
    }
    insertRow("ORAEMU_SNAPSHOTS$", row);
    // The comment is attached to the container table, which may be named differently from the
    // view.
    if (!view.comment.empty())
        addComment(view.owner, container, {}, view.comment);
    return number;
}

// The state is held twice, as 1 or 5 in OBJ$ and as text in ORAEMU_SNAPSHOTS$, so both are updated
// together. Rows added below server type 6 cannot be reached this way, having no OBJ#.
void DictionaryBuilder::setMaterializedViewValid(int objectNumber, bool valid)
{
    run("UPDATE \"OBJ$\" SET \"STATUS\" = ?2 WHERE \"OBJ#\" = ?1",
        {Value(std::int64_t{objectNumber}), Value(std::int64_t{valid ? 1 : 5})});
    run("UPDATE \"ORAEMU_SNAPSHOTS$\" SET \"STATUS\" = ?2 WHERE \"OBJ#\" = ?1",
        {Value(std::int64_t{objectNumber}), Value(std::string(valid ? "VALID" : "INVALID"))});
}

int DictionaryBuilder::addRewriteEquivalence(const std::string& owner, const std::string& name)
{
    if (profile_.serverType() < 12)
        throw std::invalid_argument("rewrite equivalences exist from 10.1");
    // Shares object type 42 with materialized views but gets a SUM$ row instead of one in
    // ORAEMU_SNAPSHOTS$. The XPFLAGS value is the single bit 1 << 23.
    const int number = addObject(owner, name, 42);
    insertRow("SUM$", {{"OBJ#", Value(std::int64_t{number})}, {"XPFLAGS", Value(std::int64_t{8388608})}});
    return number;
}

} // namespace oraemu
