// The trigger of the schema model.
#pragma once

#include "schema/ColumnList.h"
#include "schema/Trigger.h"

namespace orvo::schema {

// Keeps a trigger's attributes as plain values that the setters fill in one by one, with no check
// across them in the inline setters. The type codes are stored narrower than the int of the
// interface, so their ranges below matter.
class TriggerImpl : public Trigger {
public:
    TriggerImpl();
    /// Copies every field and the column list.
    TriggerImpl(const TriggerImpl& other);
    ~TriggerImpl() override;

    /// 19 (TRIGGER).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<Trigger> clone() const override;

    // Kept in one signed byte, so only codes from -128 to 127 come back unchanged from
    // getBaseObjectType().
    void setBaseObjectType(int code) override { baseObjectType_ = static_cast<std::int8_t>(code); }
    void setTableOwner(const sql::Identifier& owner) override { tableOwner_ = owner; }
    // ViewImpl::addTrigger() calls this with the view's unmapped name, replacing a name set
    // earlier.
    void setBaseObject(const sql::QualifiedName& name) override { baseObject_ = name; }
    void setTriggerType(int code) override { triggerType_ = static_cast<std::int8_t>(code); }
    void setColumnName(const sql::Identifier& name) override { columnName_ = name; }
    void setRefOld(const sql::Identifier& name) override { refOld_ = name; }
    void setRefNew(const sql::Identifier& name) override { refNew_ = name; }
    void setRefParent(const sql::Identifier& name) override { refParent_ = name; }
    void setWhenCondition(const std::wstring& condition) override { whenCondition_ = condition; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    void setValid(bool valid) override { valid_ = valid; }
    void addFiringEvent(const wchar_t* begin, const wchar_t* end) override;
    void setFiringEvents(int events) override;
    void setFiringEvents(const wchar_t* begin, const wchar_t* end) override;
    void addColumn(unsigned id, const sql::Identifier& name, bool inList) override;
    // Unsigned, unlike the other two codes: 0 to 255 come back unchanged, while -1 would be read
    // as 255.
    void setActionType(int code) override { actionType_ = static_cast<std::uint8_t>(code); }
    void setBody(const std::wstring& body) override { body_ = body; }

    int getBaseObjectType() const override { return baseObjectType_; }
    int getTriggerType() const override { return triggerType_; }
    const sql::Identifier& getTableOwner(const IdentMap* map) const override;
    // Returned by value, whereas getTableOwner() hands out a reference.
    sql::QualifiedName getBaseObject(const IdentMap* map) const override;
    const sql::Identifier& getColumnName() const override { return columnName_; }
    bool isEnabled() const override { return enabled_; }
    bool isValid() const override { return valid_; }
    std::uint32_t getFiringEvents() const override { return firingEvents_; }
    std::wstring getFiringEventsText(const wchar_t* separator) const override;
    const sql::Identifier& getRefOld() const override { return refOld_; }
    const sql::Identifier& getRefNew() const override { return refNew_; }
    const sql::Identifier& getRefParent() const override { return refParent_; }
    const std::wstring& getWhenCondition() const override { return whenCondition_; }
    int getActionType() const override { return actionType_; }
    const std::wstring& getBody() const override { return body_; }
    const TriggerColumn* getColumn(unsigned id) const override;
    unsigned getColumnCount() const override { return columns_.getColumnCount(); }
    // The reference points into this trigger and must not be used after the trigger is gone.
    const ColumnList& getColumns() const override { return columns_; }
    void acceptColumns(DbObjectVisitor& visitor) override;

private:
    // A new trigger starts enabled but not valid; the two flags are set independently of each
    // other.
    bool enabled_ = true;
    bool valid_ = false;
    // -1 until setTriggerType() is called. The type must stay signed for getTriggerType() to
    // return -1 then.
    std::int8_t triggerType_ = -1;
    // Starts at 0 rather than -1, since an unsigned byte cannot hold a negative marker.
    std::uint8_t actionType_ = 0;
    // -1 until set. Adding the trigger to a ViewImpl sets only baseObject_, so this code has to be
    // set separately.
    std::int8_t baseObjectType_ = -1;
    sql::Identifier tableOwner_;
    sql::QualifiedName baseObject_;
    sql::Identifier columnName_;
    sql::Identifier refOld_;
    sql::Identifier refNew_;
    sql::Identifier refParent_;
    std::wstring whenCondition_;
    std::wstring body_;
    std::uint32_t firingEvents_ = 0;
    // Held by value, so the list lives exactly as long as the trigger.
    ColumnList columns_;
};

} // namespace orvo::schema
