// Building blocks of the dictionary's description, shared by the files that describe one topic each.
#pragma once

#include "oraemu/dictionary/DictionaryObjects.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oraemu::dictionary {

DictionaryColumn col(std::string name, std::string type, int from = 0, int until = kAlways);
/// A view column: its name, Oracle type and SQLite expression.
DictionaryColumn vcol(std::string name, std::string type, std::string expression, int from = 0);
DictionaryColumn exact(DictionaryColumn column);
DictionaryColumn notInUser(DictionaryColumn column);
DictionaryColumn notInAll(DictionaryColumn column);
DictionaryColumn userOnly(DictionaryColumn column);
DictionaryColumn allOnly(DictionaryColumn column);
DictionaryColumn upTo(DictionaryColumn column, int until);

DictionaryObject table(std::string name, std::vector<DictionaryColumn> columns, int from = 0);
DictionaryObject view(std::string name, DictionaryKind kind, std::vector<DictionaryColumn> columns, std::string from,
                      std::string where = {}, int since = 0);
DictionaryObject publicObject(DictionaryObject object);
/// A catalog view with USER_ and ALL_ forms as given.
DictionaryObject forms(DictionaryObject object, std::string owner, bool user, bool all, std::string allName = {},
                       std::string allCondition = {});

inline constexpr const char* kStatus = "CASE o.\"STATUS\" WHEN 0 THEN 'N/A' WHEN 1 THEN 'VALID' ELSE 'INVALID' END";
inline constexpr const char* kOwnerJoin = " JOIN \"USER$\" u ON u.\"USER#\" = o.\"OWNER#\"";

/// Quotes a column of an alias: q("t", "PROPERTY") is t."PROPERTY".
std::string q(const char* alias, const char* column);
/// Every column of a base table as a column of a view over it under the alias t (the v-suffixed forms).
std::vector<DictionaryColumn> sameColumns(const DictionaryObject& table);
/// The buffer pool named by its number: DEFAULT, KEEP, RECYCLE, else NULL.
std::string bufferPoolName(const std::string& value);
/// A storage default as the views show it: its number as text, or DEFAULT when none was given.
std::string defaultText(const std::string& value);

// The topics described in files of their own, each adding its base tables and then its views.
void describeTriggers(std::vector<DictionaryObject>& list);
void describeMaterializedViews(std::vector<DictionaryObject>& list);
void describeDependencies(std::vector<DictionaryObject>& list);
void describeObjectGrants(std::vector<DictionaryObject>& list);
/// partobj$, partcol$ and subpartcol$ serve tables, indexes and LOBs alike: this one comes first.
void describeTablePartitioning(std::vector<DictionaryObject>& list);
void describeIndexPartitioning(std::vector<DictionaryObject>& list);
void describeLobPartitioning(std::vector<DictionaryObject>& list);

/// An event of event triggers: its name in TRIGGERING_EVENT and its trigger$.sys_evts bit. A trigger ON DDL
/// carries the DDL bit and every DDL event's bit; a DDL event then counts only as part of DDL.
struct TriggerEvent {
    const char* name;
    std::int64_t bit;
    bool ddl;
};
inline constexpr std::int64_t kDdlEventBit = 262144;
/// The events in the order TRIGGERING_EVENT names them.
const std::vector<TriggerEvent>& triggerEvents();

} // namespace oraemu::dictionary
