// Referential actions first written by Oracle 8.0.
#include "ddl/DdlGen_Ora8_0.h"

#include "schema/ForeignKey.h"

namespace orvo::schema {

// Passes only cascade and set null on to writeReferentialAction; any other action writes nothing,
// which leaves Oracle's default of refusing the delete.
void DdlGen_Ora8_0::writeOnDeleteClause(std::wostream& out, int indent, int action)
{
    if (action == static_cast<int>(ForeignKey::ReferentialAction::raCascade) ||
        action == static_cast<int>(ForeignKey::ReferentialAction::raSetNull))
        writeReferentialAction(out, indent, 1, action);
}

} // namespace orvo::schema
