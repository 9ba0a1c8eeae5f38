// The generator for Oracle 7.3.
#include "ddl/DdlGen_Ora7_3.h"

namespace orvo::schema {

// Answers the questions that callers ask before they choose a statement: what the server is
// called, how long a name may be and which changes it can make in place. The answers are constants
// that depend on neither the options nor the schema map, which go straight to DdlGen_Oracle. Later
// releases derive from this class and inherit each answer they do not override. The statements
// themselves are written by the other methods of the class.
DdlGen_Ora7_3::DdlGen_Ora7_3(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Oracle(options, schemaMap)
{
}

DdlGen_Ora7_3::DdlGen_Ora7_3(const DdlGen_Ora7_3& other) = default;

DdlGen_Ora7_3::~DdlGen_Ora7_3() = default;

// The caller receives a new object and must delete it. A derived generator has to override this
// too, or its clone would be a plain Oracle 7.3 generator without the later overrides.
DdlGenerator* DdlGen_Ora7_3::clone() const
{
    return new DdlGen_Ora7_3(*this);
}

std::wstring DdlGen_Ora7_3::getServerName() const
{
    return L"Oracle 7.3";
}

int DdlGen_Ora7_3::getMaxIdentifierLength() const
{
    return 30;
}

bool DdlGen_Ora7_3::canAddColumn() const
{
    return true;
}
bool DdlGen_Ora7_3::canAddColumns() const
{
    return true;
}
bool DdlGen_Ora7_3::canAddColumnWithDefault() const
{
    return true;
}
bool DdlGen_Ora7_3::canAddNotNullColumn() const
{
    return true;
}
bool DdlGen_Ora7_3::canAlterColumnType() const
{
    return true;
}
// The one capability refused here: Oracle has no clause that removes a default, so
// writeDropColumnDefault sets the default to null instead.
bool DdlGen_Ora7_3::canDropColumnDefault() const
{
    return false;
}
// Oracle's RENAME statement covers synonyms, sequences, tables and views alike, which is why these
// four answers agree.
bool DdlGen_Ora7_3::canRenameSynonym() const
{
    return true;
}
bool DdlGen_Ora7_3::canRenameSequence() const
{
    return true;
}
bool DdlGen_Ora7_3::canRenameTable() const
{
    return true;
}
bool DdlGen_Ora7_3::canRenameView() const
{
    return true;
}
bool DdlGen_Ora7_3::canAddNotNullConstraint() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropNotNullConstraint() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropNotNullByIdentity() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropCheckConstraint() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropPrimaryKey() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropPrimaryKeyByIdentity() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropUniqueKey() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropUniqueKeyByIdentity() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropForeignKey() const
{
    return true;
}
bool DdlGen_Ora7_3::canAlterNotNullState() const
{
    return true;
}
bool DdlGen_Ora7_3::canAlterNotNullByIdentity() const
{
    return true;
}
bool DdlGen_Ora7_3::canAlterCheckState() const
{
    return true;
}
bool DdlGen_Ora7_3::canAlterPrimaryKeyState() const
{
    return true;
}
bool DdlGen_Ora7_3::canAlterPrimaryKeyByIdentity() const
{
    return true;
}
bool DdlGen_Ora7_3::canAlterUniqueKeyState() const
{
    return true;
}
bool DdlGen_Ora7_3::canAlterUniqueKeyByIdentity() const
{
    return true;
}
bool DdlGen_Ora7_3::canAlterForeignKeyState() const
{
    return true;
}
bool DdlGen_Ora7_3::canRebuildIndex() const
{
    return true;
}
bool DdlGen_Ora7_3::canDisableUniqueKeyCascade() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropUniqueKeyCascade() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropTableCascade() const
{
    return true;
}
bool DdlGen_Ora7_3::canDropClusterIncludingTables() const
{
    return true;
}
// Oracle takes CASCADE CONSTRAINTS on DROP CLUSTER only after INCLUDING TABLES, so this answer
// depends on the one above being true as well.
bool DdlGen_Ora7_3::canDropClusterCascade() const
{
    return true;
}

} // namespace orvo::schema
