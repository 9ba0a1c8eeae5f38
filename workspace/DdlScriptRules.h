// The Script page without its widgets: the content mask of the option boxes, their enable rules and the text.
#pragma once

#include "ddl/DdlContentMask.h"
#include "workspace/ObjectDetailsKinds.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace orvo::sql {
class Identifier;
}
namespace orvo::schema {
class DdlGenerator;
class SchemaObject;
} // namespace orvo::schema

namespace orvo {

/// The option boxes, each as bitOf(ScriptOptionBox).
struct ScriptBoxStates {
    std::uint32_t checked = 0;
    std::uint32_t enabled = 0;

    bool isChecked(ScriptOptionBox box) const { return (checked & bitOf(box)) != 0; }
    bool isEnabled(ScriptOptionBox box) const { return (enabled & bitOf(box)) != 0; }
    void setChecked(ScriptOptionBox box, bool on);
    void setEnabled(ScriptOptionBox box, bool on);
};

/// The strip as the page starts: every box enabled, the captions' start states checked.
ScriptBoxStates scriptStartStates();

/// The mask for an object of that type code (schema::objtype) from the checked boxes; a box counts
/// whether it is enabled or hidden.
schema::DdlContentMask scriptMask(int objectTypeCode, std::uint32_t checked);

/// "Not Nulls": its "Enabled" box follows it; "Inline NNs" is enabled with "Create" and "Not Nulls" and
/// unchecked when "Create" is off while "Not Nulls" is on.
void cbNotNullsRule(ScriptBoxStates& states);
/// "Checks", "UKs" and "FKs": the "Enabled" box beside the box follows it.
void cbEnabledBoxRule(ScriptBoxStates& states, ScriptOptionBox box);
/// "Drop" and "Replace" follow "Create"; then the "Not Nulls" rule.
void cbCreateRule(ScriptBoxStates& states);

/// The connect callback of the page: "-- Connect as \"NAME\"" and an empty line.
void ScriptConnectComment(std::wostream& out, const sql::Identifier& schema, void* context);

/// Makes the object's owner the generator's current schema and writes the object's DDL with the mask;
/// an object type the page does not know writes nothing.
void writeScriptDdl(std::wostream& out, schema::DdlGenerator& generator, const schema::SchemaObject& object,
                    schema::DdlContentMask mask, void* context);

/// The save dialog's filter for the DDL file extension.
std::wstring scriptSaveFilter(const std::wstring& extension);

} // namespace orvo
