// Length semantics, time stamps and intervals, row dependencies, mapping tables and XMLType tables of Oracle 9i.
#include "ddl/DdlGen_Ora9_0.h"

#include "ddl/DdlTypeText.h"
#include "foundation/bdt/Boolean.h"
#include "schema/CharacterDataType.h"
#include "schema/DateTimeDataType.h"
#include "schema/IntervalDataType.h"
#include "schema/LOBStorage.h"
#include "schema/Table.h"
#include "schema/TableOfType.h"
#include "schema/TableOrg.h"
#include "schema/XmlTypeTable.h"

#include <ostream>

namespace orvo::schema {

namespace {

// The texts come from the captured model or a snapshot file: an embedded double quote is doubled so that
// it cannot end the quoted text early.
void writeDoubleQuoted(std::wostream& out, const std::wstring& text)
{
    out << L'"';
    for (const wchar_t ch : text) {
        if (ch == L'"')
            out << L'"';
        out << ch;
    }
    out << L'"';
}

} // namespace

int DdlGen_Ora9_0::writeCharacterType(std::wostream& out, const CharacterDataType& type)
{
    const int code = type.getDataType();
    if (code != datatype::kChar && code != datatype::kVarchar2)
        return DdlGen_Ora8_1::writeCharacterType(out, type);
    // The unit is left out where it is the session's default: BYTE for 1, CHAR for 2.
    const bool inChars = type.isLengthInChars();
    // With lengthSemantics_ 1, a byte length of 20 gives varchar2 (20) and a character length of
    // 20 gives varchar2 (20 char). A setting other than 1 or 2 matches neither side, so the unit
    // is then written out in both cases.
    const bool defaultUnit = (lengthSemantics_ == 1 && !inChars) || (lengthSemantics_ == 2 && inChars);
    static constexpr const wchar_t* kFormats[2][3] = {{L"char (%d)", L"char (%d char)", L"char (%d byte)"},
                                                      {L"varchar2 (%d)", L"varchar2 (%d char)", L"varchar2 (%d byte)"}};
    // Picks the column of kFormats: 0 without a unit, 1 for char, 2 for byte. The order has to
    // match the table above.
    const int form = defaultUnit ? 0 : inChars ? 1 : 2;
    return writeTypeText(*this, out, kFormats[code == datatype::kChar ? 0 : 1][form], type.getLength().getValue());
}

int DdlGen_Ora9_0::writeDateTimeType(std::wostream& out, const DateTimeDataType& type)
{
    const int precision = type.getPrecision().getValue();
    switch (type.getDataType()) {
    // Oracle has no type for a time of day alone, so the time types take the timestamp form with
    // their precision.
    case datatype::kTime:
    case datatype::kTimestamp:
        return writeTypeText(*this, out, L"timestamp (%d)", precision);
    case datatype::kTimeTz:
    case datatype::kTimestampTz:
        return writeTypeText(*this, out, L"timestamp (%d) with time zone", precision);
    case datatype::kTimestampLtz:
        return writeTypeText(*this, out, L"timestamp (%d) with local time zone", precision);
    // An Oracle date takes no precision, so the value read above is dropped.
    default:
        return writeKeywordLiteral(out, L"date");
    }
}

int DdlGen_Ora9_0::writeIntervalType(std::wostream& out, const IntervalDataType& type)
{
    // Names DdlGen_Base outright, which bypasses the override in DdlGen_Oracle.
    return DdlGen_Base::writeIntervalType(out, type);
}

void DdlGen_Ora9_0::writeRowDependenciesClause(std::wostream& out, int indent, const bdt::Boolean& rowDependencies,
                                               bool always)
{
    // Null writes nothing even with always set; false is written only with it, true in either
    // case.
    if (rowDependencies.isNull() || (!always && !rowDependencies.isTrue()))
        return;
    writeKeywordLine(out, indent, rowDependencies.isTrue() ? L"rowdependencies" : L"norowdependencies");
}

void DdlGen_Ora9_0::writeIotMappingClause(std::wostream& out, int indent, bool mapped)
{
    writeKeywordLine(out, indent, mapped ? L"mapping table" : L"nomapping");
}

bool DdlGen_Ora9_0::leavesOutXmlTypeTable(const Table& table, unsigned flags) const
{
    // An unsafe name counts as much as an unsafe text.
    return table.getTableType() == tabletype::kXmlType && scanTable(table, flags) != TableScan::kSafe;
}

void DdlGen_Ora9_0::writeCreateXmlTypeTable(std::wostream& out, const Table& table, unsigned flags)
{
    if (table.getTableType() != tabletype::kXmlType)
        return;
    // The cast holds only for the type tested above, so that test has to stay first.
    const auto& xmlTable = static_cast<const XmlTypeTable&>(*table.getTableTypeObject());
    // Has to precede the first write: for an unsafe text it puts out the warning in place of the
    // statement, and for a control character in a name it throws.
    if (!checkTableTexts(out, table, flags))
        return;
    const int indent = workingIndent();
    writeCreateTableHead(out, table);
    writeKeywordLiteral(out, L" of xmltype");
    const bool generatedId = xmlTable.isGeneratedObjectId();
    // The key is written here only when the object identifier is not generated; the same flag goes
    // to writeObjectIdentity below.
    if (!generatedId)
        writeKeyOfObjectTable(out, indent, table);
    if (table.getOrganizationType() != tableorg::kTemporary) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"xmltype ");
        const TableLOBCntr& lobs = table.getLOBStorages();
        // Exactly one LOB storage means the documents are kept as a CLOB with its parameters; none
        // or several select object-relational storage.
        if (lobs.size() == 1) {
            writeKeywordLiteral(out, L"store as clob");
            writeLobParameters(out, indent, *lobs.front(), true, flags, table);
        } else {
            writeKeywordLiteral(out, L"store as object relational");
        }
    }
    const std::wstring& url = xmlTable.getXmlSchemaUrl();
    if (!url.empty())
        writeXmlSchemaClause(out, indent, url, xmlTable.getXmlElementName());
    if (table.getDuration() != duration::kPersistent)
        writeOnCommitClause(out, indent, table);
    // A table bound to an XML schema by its URL gets no object identity clause.
    if (url.empty())
        writeObjectIdentity(out, indent, table, generatedId, flags);
    writeTableOrganization(out, table, flags);
    writeTableProperties(out, table, flags);
    writeStatementEnd(out);
}

void DdlGen_Ora9_0::writeXmlSchemaClause(std::wostream& out, int indent, const std::wstring& url,
                                         const std::wstring& element)
{
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"xmlschema ");
    writeDoubleQuoted(out, url);
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"element ");
    writeDoubleQuoted(out, element);
}

} // namespace orvo::schema
