// A trigger on a table, a view, a schema or the database.
#pragma once

#include "schema/SchemaObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvo::schema {

class ColumnList;
class DbObjectVisitor;
class TriggerColumn;

class Trigger : public SchemaObject {
public:
    /// Base object types.
    static constexpr int kBaseTable = 0;
    static constexpr int kBaseView = 1;
    static constexpr int kBaseSchema = 2;
    static constexpr int kBaseDatabase = 3;

    /// Trigger types.
    static constexpr int kBeforeStatement = 0;
    static constexpr int kBeforeEachRow = 1;
    static constexpr int kAfterStatement = 2;
    static constexpr int kAfterEachRow = 3;
    static constexpr int kInsteadOf = 4;
    static constexpr int kBeforeEvent = 5;
    static constexpr int kAfterEvent = 6;

    /// Action types.
    static constexpr int kActionPlSql = 0;
    static constexpr int kActionCall = 1;

    /// The number of firing events; bit n of the event set stands for getEventName(n).
    static constexpr int kEventCount = 23;
    static constexpr std::uint32_t kEventMask = 0x7FFFFF;

    /// A new empty TriggerImpl, owned by the caller.
    static std::unique_ptr<Trigger> create();

    ~Trigger() override;

    /// A new heap copy with every field and the column list.
    virtual std::unique_ptr<Trigger> clone() const = 0;

    virtual void setBaseObjectType(int code) = 0;
    /// The owner of the base object as the dictionary reports it.
    virtual void setTableOwner(const sql::Identifier& owner) = 0;
    virtual void setBaseObject(const sql::QualifiedName& name) = 0;
    virtual void setTriggerType(int code) = 0;
    /// The nested-table column of an INSTEAD OF trigger on a nested table column.
    virtual void setColumnName(const sql::Identifier& name) = 0;
    virtual void setRefOld(const sql::Identifier& name) = 0;
    virtual void setRefNew(const sql::Identifier& name) = 0;
    virtual void setRefParent(const sql::Identifier& name) = 0;
    virtual void setWhenCondition(const std::wstring& condition) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setValid(bool valid) = 0;
    /// Sets the bit of the first event name that the text (to `end`, or to the NUL when `end` is null)
    /// begins, compared case-sensitively over the text's length; an empty text or one that begins no
    /// name changes nothing.
    virtual void addFiringEvent(const wchar_t* begin, const wchar_t* end) = 0;
    /// Stores the low 23 bits.
    virtual void setFiringEvents(int events) = 0;
    /// Clears the set, cuts the text at every comma and passes each non-empty piece to addFiringEvent().
    /// Blanks are kept, so " UPDATE" matches nothing.
    virtual void setFiringEvents(const wchar_t* begin, const wchar_t* end) = 0;
    /// A new TriggerColumn placed at the ID (0 appends).
    virtual void addColumn(unsigned id, const sql::Identifier& name, bool inList) = 0;
    virtual void setActionType(int code) = 0;
    virtual void setBody(const std::wstring& body) = 0;

    /// -1 when not set.
    virtual int getBaseObjectType() const = 0;
    /// -1 when not set.
    virtual int getTriggerType() const = 0;
    /// The stored owner through the map.
    virtual const sql::Identifier& getTableOwner(const IdentMap* map) const = 0;
    /// The base object with its schema through the map.
    virtual sql::QualifiedName getBaseObject(const IdentMap* map) const = 0;
    virtual const sql::Identifier& getColumnName() const = 0;
    virtual bool isEnabled() const = 0;
    virtual bool isValid() const = 0;
    /// The event bit set.
    virtual std::uint32_t getFiringEvents() const = 0;
    /// The names of the set events from bit 0 upwards joined by the separator (null means ",").
    virtual std::wstring getFiringEventsText(const wchar_t* separator) const = 0;
    virtual const sql::Identifier& getRefOld() const = 0;
    virtual const sql::Identifier& getRefNew() const = 0;
    virtual const sql::Identifier& getRefParent() const = 0;
    virtual const std::wstring& getWhenCondition() const = 0;
    virtual int getActionType() const = 0;
    virtual const std::wstring& getBody() const = 0;
    /// Fails as ColumnList::getColumn() does for a bad ID.
    virtual const TriggerColumn* getColumn(unsigned id) const = 0;
    virtual unsigned getColumnCount() const = 0;
    virtual const ColumnList& getColumns() const = 0;
    virtual void acceptColumns(DbObjectVisitor& visitor) = 0;

    /// "TABLE", "VIEW", "SCHEMA", "DATABASE"; "UNKNOWN" for -1 or any other code.
    const wchar_t* getBaseTypeName() const;
    /// "BEFORE STATEMENT" ... "AFTER EVENT"; "UNKNOWN" for -1 or any other code.
    const wchar_t* getTypeName() const;
    /// "PL/SQL" or "CALL"; "UNKNOWN" for any other code.
    const wchar_t* getActionTypeName() const;

    /// The name of event bit `bit` ("INSERT" for 0 ... "SUSPEND" for 22); null outside 0 to 22.
    static const wchar_t* getEventName(int bit);

protected:
    Trigger() = default;
    Trigger(const Trigger&) = default;
};

} // namespace orvo::schema
