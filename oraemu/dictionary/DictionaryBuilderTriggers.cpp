/*
 * Records triggers, view columns, type attributes and collection element types in an emulated
 * Oracle dictionary, as rows and in maps kept in memory. The maps tie the calls together: a
 * trigger on a nested-table column finds the column in columns_, goes from its collection type to
 * the element type through collectionElements_, and reads the attribute names from
 * typeAttributes_. So view columns, element types and attributes have to be added before a trigger
 * that names them. addTrigger makes its own checks before its first insert, so a trigger they
 * reject ends in std::invalid_argument with no rows written for it.
 */
#include "oraemu/dictionary/DictionaryBuilder.h"

#include "oraemu/dictionary/DictionaryDescribe.h"

#include <stdexcept>

namespace oraemu {

namespace {

// Matches the name exactly, case included. The result points into the list that triggerEvents()
// returns by reference, and is null for an unknown name, which addTrigger turns into an exception.
const dictionary::TriggerEvent* systemEvent(const std::string& name)
{
    for (const dictionary::TriggerEvent& event : dictionary::triggerEvents()) {
        if (name == event.name)
            return &event;
    }
    return nullptr;
}

// The separator goes in only once there is text before it, so A and B with " OR " give "A OR B",
// one name stands alone and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names, const char* separator)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : separator) + name;
    return text;
}

/// The trigger's header as CREATE TRIGGER states it, after the keywords.
std::string header(const DictionaryBuilder::Trigger& trigger, const std::string& baseOwner,
                   const std::string& parentName)
{
    using Base = DictionaryBuilder::TriggerBase;
    using Timing = DictionaryBuilder::TriggerTiming;
    // For a row trigger T of owner S on table E with events INSERT and UPDATE and update columns A
    // and B, the text becomes "S.T BEFORE INSERT OR UPDATE OF A, B ON S.E FOR EACH ROW" and a
    // newline.
    std::string text = trigger.owner + "." + trigger.name + " ";
    text += trigger.timing == Timing::Before ? "BEFORE " : trigger.timing == Timing::After ? "AFTER " : "INSTEAD OF ";
    std::vector<std::string> events;
    for (const std::string& event : trigger.events)
        events.push_back(event == "UPDATE" && !trigger.updateColumns.empty()
                             ? "UPDATE OF " + joined(trigger.updateColumns, ", ")
                             : event);
    text += joined(events, " OR ") + " ON ";
    if (trigger.base == Base::Database)
        text += "DATABASE";
    else if (trigger.base == Base::Schema)
        text += baseOwner + ".SCHEMA";
    else
        text += (trigger.nestedColumn.empty() ? "" : "NESTED TABLE " + trigger.nestedColumn + " OF ") + baseOwner +
                "." + trigger.baseName;
    // One name that differs from its default is enough to write the clause, which then states both
    // NEW and OLD. A nested-table column trigger always gets it, because addTrigger passes a
    // parent name for it.
    if (trigger.newName != "NEW" || trigger.oldName != "OLD" || !parentName.empty()) {
        text += " REFERENCING NEW AS " + trigger.newName + " OLD AS " + trigger.oldName;
        if (!parentName.empty())
            text += " PARENT AS " + parentName;
    }
    // INSTEAD OF triggers fire per row, so the words appear even when eachRow is not set.
    if (trigger.eachRow || trigger.timing == Timing::InsteadOf)
        text += " FOR EACH ROW";
    return text + "\n";
}

} // namespace

// Throws both when the object has no recorded columns and when none has this name. The lookup uses
// find, so asking about an unknown object adds no empty entry to columns_.
int DictionaryBuilder::internalColumn(int objectNumber, const std::string& column, const std::string& what) const
{
    const auto found = columns_.find(objectNumber);
    if (found != columns_.end()) {
        for (const ColumnNumbers& entry : found->second) {
            if (entry.name == column)
                return entry.internal;
        }
    }
    throw std::invalid_argument("unknown column " + column + " of " + what);
}

// Works in three steps: check the trigger against the server version and its base, resolve names
// to numbers, then write the object, its TRIGGER$ row and the column rows. Returns the new object
// number.
int DictionaryBuilder::addTrigger(const Trigger& trigger)
{
    // The column set and the allowed triggers depend on this code: 5 and up stands for 8.0 and
    // later, 6 and up for 8.1 and later.
    const int code = profile_.serverType();
    const bool eventTrigger = trigger.base == TriggerBase::Schema || trigger.base == TriggerBase::Database;
    const std::string what = "trigger " + trigger.owner + "." + trigger.name;
    if (eventTrigger && code < 6)
        throw std::invalid_argument("schema and database triggers exist from 8.1: " + what);
    if ((trigger.base == TriggerBase::View || trigger.timing == TriggerTiming::InsteadOf) && code < 5)
        throw std::invalid_argument("triggers on views exist from 8.0: " + what);
    if (trigger.call && code < 6)
        throw std::invalid_argument("call triggers exist from 8.1: " + what);
    // Comparing the two conditions rejects both mismatches at once: INSTEAD OF on a table, and
    // BEFORE or AFTER on a view.
    if ((trigger.timing == TriggerTiming::InsteadOf) != (trigger.base == TriggerBase::View))
        throw std::invalid_argument("INSTEAD OF triggers and only they are on views: " + what);
    if (trigger.events.empty())
        throw std::invalid_argument("no event for " + what);

    const std::string baseOwner = trigger.baseOwner.empty() ? trigger.owner : trigger.baseOwner;
    int baseObject = 0;
    // A set of bits: 1 view, 2 call, 8 database, 16 schema, 32 nested-table column. A call trigger
    // on the database gets 2 + 8 = 10, a nested-table column trigger 1 + 32 = 33.
    std::int64_t property = trigger.call ? 2 : 0;
    switch (trigger.base) {
    case TriggerBase::Table:
        baseObject = objectNumber(baseOwner, trigger.baseName, 2);
        break;
    case TriggerBase::View:
        baseObject = objectNumber(baseOwner, trigger.baseName, 4);
        property |= 1;
        break;
    case TriggerBase::Schema:
        // A schema trigger stores a user number here, not an object number; a database trigger
        // leaves the 0.
        baseObject = userNumber(baseOwner);
        property |= 16;
        break;
    case TriggerBase::Database:
        property |= 8;
        break;
    }

    // A trigger on a nested-table column names the column; its UPDATE OF list names attributes of the element.
    int nestedColumn = 0;
    // Stays null while UPDATE OF names columns of the base itself; once set, the names are looked
    // up in this list instead.
    const std::vector<std::string>* attributes = nullptr;
    if (!trigger.nestedColumn.empty()) {
        if (trigger.base != TriggerBase::View)
            throw std::invalid_argument("a nested-table column trigger is on a view: " + what);
        nestedColumn = internalColumn(baseObject, trigger.nestedColumn, trigger.baseName);
        property |= 32;
        for (const ColumnNumbers& entry : columns_[baseObject]) {
            if (entry.name != trigger.nestedColumn)
                continue;
            int synonym = 0;
            const auto element = collectionElements_.find(typeOf(baseOwner, entry.type, &synonym).oid);
            if (element != collectionElements_.end())
                attributes = &typeAttributes_[element->second];
        }
        // A missing element type matters only when there are attribute names to resolve, so a
        // trigger without an UPDATE OF list passes.
        if (attributes == nullptr && !trigger.updateColumns.empty())
            throw std::invalid_argument("the column " + trigger.nestedColumn + " has no element type: " + what);
    }

    // These three are flags of 0 or 1 and systemEvents is a bit set, so an event listed twice
    // changes nothing.
    std::int64_t inserts = 0;
    std::int64_t updates = 0;
    std::int64_t deletes = 0;
    std::int64_t systemEvents = 0;
    for (const std::string& name : trigger.events) {
        if (!eventTrigger) {
            if (name != "INSERT" && name != "UPDATE" && name != "DELETE")
                throw std::invalid_argument("unknown event " + name + " of " + what);
            (name == "INSERT" ? inserts : name == "UPDATE" ? updates : deletes) = 1;
            continue;
        }
        const dictionary::TriggerEvent* event = systemEvent(name);
        if (event == nullptr)
            throw std::invalid_argument("unknown event " + name + " of " + what);
        systemEvents |= event->bit;
        // DDL stands for the whole group, so its own bit is joined by the bit of each event marked
        // as ddl.
        if (event->bit == dictionary::kDdlEventBit) {
            for (const dictionary::TriggerEvent& ddl : dictionary::triggerEvents())
                systemEvents |= ddl.ddl ? ddl.bit : 0;
        }
    }
    // Event triggers never set updates, so an UPDATE OF list on one is rejected here too.
    if (!trigger.updateColumns.empty() && updates == 0)
        throw std::invalid_argument("UPDATE OF columns without an UPDATE event: " + what);

    // 4 is INSTEAD OF, 0 and 1 are BEFORE for statement and row, 2 and 3 AFTER likewise. Event
    // triggers have no rows, so eachRow is ignored for them.
    int type = 4;
    if (trigger.timing == TriggerTiming::Before)
        type = trigger.eachRow && !eventTrigger ? 1 : 0;
    else if (trigger.timing == TriggerTiming::After)
        type = trigger.eachRow && !eventTrigger ? 3 : 2;

    // The (col#, intcol#) of each UPDATE OF column, resolved before anything is written.
    std::vector<std::pair<int, int>> updateColumns;
    for (const std::string& column : trigger.updateColumns) {
        int columnNumber = 0;
        int internal = 0;
        if (attributes != nullptr) {
            // Attributes count from 1, which leaves 0 to mean not found: the second name in the
            // list gives 2, used for both numbers.
            for (std::size_t k = 0; k < attributes->size(); ++k)
                internal = (*attributes)[k] == column ? static_cast<int>(k) + 1 : internal;
            if (internal == 0)
                throw std::invalid_argument("unknown attribute " + column + " of " + trigger.nestedColumn);
            columnNumber = internal;
        } else {
            // This call throws on an unknown column, so the loop below is sure to find the entry
            // that holds its col#.
            internal = internalColumn(baseObject, column, trigger.baseName);
            for (const ColumnNumbers& entry : columns_[baseObject])
                columnNumber = entry.name == column ? entry.column : columnNumber;
        }
        updateColumns.emplace_back(columnNumber, internal);
    }

    const std::string parentName =
        trigger.parentName.empty() && nestedColumn != 0 ? std::string("PARENT") : trigger.parentName;
    const int number = addObject(trigger.owner, trigger.name, 12, trigger.valid);
    const auto integer = [](std::int64_t value) { return Value(value); };
    // Before 8.0 the columns are called TYPE and ACTION, without the #. ACTIONSIZE counts the
    // bytes of the body, not its characters.
    std::vector<std::pair<std::string, Value>> row{
        {"OBJ#", integer(number)},
        {code < 5 ? "TYPE" : "TYPE#", integer(type)},
        {"UPDATE$", integer(updates)},
        {"INSERT$", integer(inserts)},
        {"DELETE$", integer(deletes)},
        {"BASEOBJECT", integer(baseObject)},
        {"REFOLDNAME", Value(trigger.oldName)},
        {"REFNEWNAME", Value(trigger.newName)},
        {"DEFINITION",
         Value(trigger.description.empty() ? header(trigger, baseOwner, parentName) : trigger.description)},
        {"WHENCLAUSE", Value(trigger.when)},
        {code < 5 ? "ACTION" : "ACTION#", Value(trigger.body)},
        {"ACTIONSIZE", integer(static_cast<std::int64_t>(trigger.body.size()))},
        {"ENABLED", integer(trigger.enabled ? 1 : 0)}};
    if (code >= 5) {
        row.insert(row.end(), {{"PROPERTY", integer(property)},
                               {"NTTRIGCOL", integer(nestedColumn)},
                               {"NTTRIGATT", integer(0)},
                               {"REFPRTNAME", Value(parentName)}});
    }
    if (code >= 6)
        row.emplace_back("SYS_EVTS", integer(systemEvents));
    insertRow("TRIGGER$", row);

    // The row describes the view's column, not the trigger, so a second trigger on the same column
    // must not add it again.
    if (nestedColumn != 0)
        run("INSERT INTO \"VIEWTRCOL$\" (\"OBJ#\", \"INTCOL#\", \"ATTRIBUTE#\", \"NAME\") SELECT ?1, ?2, 0, ?3"
            " WHERE NOT EXISTS (SELECT 1 FROM \"VIEWTRCOL$\" WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" = ?2)",
            {integer(baseObject), integer(nestedColumn), Value(trigger.nestedColumn)});
    // POSITION# keeps the order of the UPDATE OF list, counted from 1.
    for (std::size_t position = 0; position < updateColumns.size(); ++position) {
        std::vector<std::pair<std::string, Value>> columnRow{
            {"OBJ#", integer(number)},
            {"COL#", integer(updateColumns[position].first)},
            {code < 5 ? "TYPE" : "TYPE#", integer(0)},
            {"POSITION#", integer(static_cast<std::int64_t>(position) + 1)}};
        if (code >= 5)
            columnRow.emplace_back("INTCOL#", integer(updateColumns[position].second));
        insertRow("TRIGGERCOL$", columnRow);
    }
    return number;
}

// May be called several times for one view: with three columns recorded, the next batch starts at
// number 4.
void DictionaryBuilder::addViewColumns(const std::string& owner, const std::string& view,
                                       const std::vector<Column>& columns)
{
    const int number = objectNumber(owner, view, 4);
    const auto existing = columns_.find(number);
    const int first = existing == columns_.end() ? 1 : static_cast<int>(existing->second.size()) + 1;
    addColumns(number, owner, columns, first, first);
    // COLS is replaced by the total, not raised by the batch, so this has to follow addColumns.
    run("UPDATE \"VIEW$\" SET \"COLS\" = ?2 WHERE \"OBJ#\" = ?1",
        {Value(std::int64_t{number}), Value(static_cast<std::int64_t>(columns_[number].size()))});
    // Types of one version: coltype$ rows join collection$ on it.
    if (profile_.serverType() >= 5)
        run("UPDATE \"COLTYPE$\" SET \"VERSION#\" = 1 WHERE \"OBJ#\" = ?1 AND \"VERSION#\" IS NULL",
            {Value(std::int64_t{number})});
}

// Attribute numbers are the list's size after each push, so they run on across calls: two names
// added after three get 4 and 5. addTrigger relies on this, taking list index plus one as the
// number.
void DictionaryBuilder::addTypeAttributes(const std::string& owner, const std::string& type,
                                          const std::vector<std::string>& names)
{
    int synonym = 0;
    const std::string oid = typeOf(owner, type, &synonym).oid;
    std::vector<std::string>& attributes = typeAttributes_[oid];
    for (const std::string& name : names) {
        attributes.push_back(name);
        run("INSERT INTO \"ATTRIBUTE$\" (\"TOID\", \"VERSION#\", \"NAME\", \"ATTRIBUTE#\") VALUES (?1, 1, ?2, ?3)",
            {Value(oid), Value(name), Value(static_cast<std::int64_t>(attributes.size()))});
    }
}

// Records the link from collection to element that addTrigger follows for a nested-table column. A
// type that is not a collection is refused before the map or the table changes.
void DictionaryBuilder::setCollectionElement(const std::string& owner, const std::string& collection,
                                             const std::string& element)
{
    int synonym = 0;
    const TypeInfo& info = typeOf(owner, collection, &synonym);
    if (!info.collection)
        throw std::invalid_argument(collection + " is not a collection type");
    const std::string elementOid = typeOf(owner, element, &synonym).oid;
    collectionElements_[info.oid] = elementOid;
    run("INSERT INTO \"COLLECTION$\" (\"TOID\", \"VERSION#\", \"ELEM_TOID\") VALUES (?1, 1, ?2)",
        {Value(info.oid), Value(elementOid)});
}

} // namespace oraemu
