/*
 * Supplies the parts of a trigger that do not depend on how it is stored: the factory and the
 * code-to-text lookups. The name getters fetch their code through the virtual getters, so they
 * work for any implementation. Event names are looked up by bit number, which the implementation
 * uses both to parse and to print event sets.
 */
#include "schema/Trigger.h"

#include "schema/CodeName.h"
#include "schema/TriggerImpl.h"

#include <iterator>

namespace orvo::schema {

namespace {

// In each of these tables the index is the code declared in Trigger, so entries must keep the
// order of those constants.
constexpr const wchar_t* kBaseTypeNames[] = {L"TABLE", L"VIEW", L"SCHEMA", L"DATABASE"};

constexpr const wchar_t* kTriggerTypeNames[] = {L"BEFORE STATEMENT", L"BEFORE EACH ROW", L"AFTER STATEMENT",
                                                L"AFTER EACH ROW",   L"INSTEAD OF",      L"BEFORE EVENT",
                                                L"AFTER EVENT"};

constexpr const wchar_t* kActionTypeNames[] = {L"PL/SQL", L"CALL"};

// The index is the bit number in the event set: "UPDATE" at 1 stands for mask value 2. Reordering
// would change the meaning of stored sets.
constexpr const wchar_t* kEventNames[] = {L"INSERT",   L"UPDATE",
                                          L"DELETE",   L"STARTUP",
                                          L"SHUTDOWN", L"ERROR",
                                          L"LOGON",    L"LOGOFF",
                                          L"CREATE",   L"ALTER",
                                          L"DROP",     L"ANALYZE",
                                          L"COMMENT",  L"GRANT",
                                          L"REVOKE",   L"TRUNCATE",
                                          L"RENAME",   L"ASSOCIATE STATISTICS",
                                          L"AUDIT",    L"DISASSOCIATE STATISTICS",
                                          L"NOAUDIT",  L"DDL",
                                          L"SUSPEND"};
// Stops the build when a name is added without raising kEventCount; kEventMask must then be
// widened by hand.
static_assert(std::size(kEventNames) == Trigger::kEventCount);

} // namespace

std::unique_ptr<Trigger> Trigger::create()
{
    return std::make_unique<TriggerImpl>();
}

Trigger::~Trigger() = default;

const wchar_t* Trigger::getBaseTypeName() const
{
    return codeName(kBaseTypeNames, getBaseObjectType());
}

const wchar_t* Trigger::getTypeName() const
{
    return codeName(kTriggerTypeNames, getTriggerType());
}

const wchar_t* Trigger::getActionTypeName() const
{
    return codeName(kActionTypeNames, getActionType());
}

const wchar_t* Trigger::getEventName(int bit)
{
    if (bit < 0 || bit >= kEventCount)
        return nullptr;
    return kEventNames[bit];
}

} // namespace orvo::schema
