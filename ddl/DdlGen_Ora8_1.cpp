// The generator for Oracle 8i.
#include "ddl/DdlGen_Ora8_1.h"

namespace orvo::schema {

// Builds the Oracle 8i generator on top of the 8.0 one. It keeps no data of its own and mostly
// answers true to capability questions, so that code asking them can pick the 8i statement forms;
// DdlGen_Ora9_0 inherits these answers.
DdlGen_Ora8_1::DdlGen_Ora8_1(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Ora8_0(options, schemaMap)
{
}

DdlGen_Ora8_1::DdlGen_Ora8_1(const DdlGen_Ora8_1& other) = default;

DdlGen_Ora8_1::~DdlGen_Ora8_1() = default;

DdlGenerator* DdlGen_Ora8_1::clone() const
{
    // The copy is made with new and returned as a raw pointer, so the caller has to delete it.
    return new DdlGen_Ora8_1(*this);
}

std::wstring DdlGen_Ora8_1::getServerName() const
{
    return L"Oracle 8i (8.1)";
}

bool DdlGen_Ora8_1::canDropColumn() const
{
    return true;
}
bool DdlGen_Ora8_1::canDropColumns() const
{
    return true;
}
bool DdlGen_Ora8_1::canDropColumnCascade() const
{
    return true;
}
bool DdlGen_Ora8_1::canSetColumnUnused() const
{
    return true;
}
bool DdlGen_Ora8_1::canRenameIndex() const
{
    return true;
}
bool DdlGen_Ora8_1::canAlterCheckInitialState() const
{
    return true;
}
bool DdlGen_Ora8_1::canAlterPrimaryKeyInitialState() const
{
    return true;
}
bool DdlGen_Ora8_1::canAlterUniqueKeyInitialState() const
{
    return true;
}
bool DdlGen_Ora8_1::canAlterForeignKeyInitialState() const
{
    return true;
}
bool DdlGen_Ora8_1::canDirectLoadInsert() const
{
    return true;
}

} // namespace orvo::schema
