// Base of the handlers of table constraints: holds the constraint until it is handed to the table.
#pragma once

#include "foundation/sql/Identifier.h"
#include "snapshot/DbObjElt.h"

#include <memory>

namespace orvo::schema {

class TableConstraint;
class TableElt;

class TableConstraintElt : public DbObjElt {
public:
    TableConstraintElt();
    /// Deletes a constraint not handed over.
    ~TableConstraintElt() override;

    SchemaElt* getSchemaElt() override;

    /// The constraint being built; null before the start tag and after the hand-over.
    TableConstraint* getConstraint() const noexcept { return constraint_.get(); }

protected:
    /// The state attributes shared by every constraint element.
    struct State {
        sql::Identifier name;
        bool generated;
        bool enabled;
        int deferrability;
        bool validated;
        bool bad;
        bool rely;
    };
    static State readState(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag);

    TableElt* getTableElt() const;
    void setConstraint(std::unique_ptr<TableConstraint> constraint);
    /// The caller hands the constraint to the table, which owns it from then on.
    std::unique_ptr<TableConstraint> releaseConstraint() noexcept;

private:
    std::unique_ptr<TableConstraint> constraint_;
};

} // namespace orvo::schema
