// The generator for Oracle 10g Release 2.
#include "ddl/DdlGen_Ora10R2.h"

#include "schema/MatView.h"

#include <ostream>

namespace orvo::schema {

// Refines the Oracle 10g generator for Release 2: it reports its own server name, copies itself as
// its own type, and drops a materialized view while keeping the table behind it.
DdlGen_Ora10R2::DdlGen_Ora10R2(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Ora10g(options, schemaMap)
{
}

DdlGen_Ora10R2::DdlGen_Ora10R2(const DdlGen_Ora10R2& other) = default;

DdlGen_Ora10R2::~DdlGen_Ora10R2() = default;

DdlGenerator* DdlGen_Ora10R2::clone() const
{
    return new DdlGen_Ora10R2(*this);
}

std::wstring DdlGen_Ora10R2::getServerName() const
{
    return L"Oracle 10R2 (10.2)";
}

void DdlGen_Ora10R2::writeDropMatViewKeepingTable(std::wostream& out, const MatView& matView)
{
    // The last argument is the trailing clause; null for a prebuilt view leaves the statement
    // without one.
    writeDropStatement(out, L"materialized view", matView.getSchemaName(nullptr), matView.getName(),
                       matView.isPrebuilt() ? nullptr : L"preserve table");
}

} // namespace orvo::schema
