/*
 * Gives element handlers one way to report errors, read attributes and reach neighbouring
 * handlers. The refusals here all end in failAt, which throws with the parser's locator, so a
 * caller never continues past a refused element. The column look-ups choose a static_cast by
 * numeric element id, so ids 30, 31 and 32 must keep matching the cluster, table and view column
 * handlers.
 */
#include "snapshot/HandlerSupport.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"
#include "schema/ClusterColumn.h"
#include "schema/QualMemberName.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/ViewColumn.h"
#include "snapshot/ClusterColElt.h"
#include "snapshot/DbObjElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/NamePool.h"
#include "snapshot/TableColElt.h"
#include "snapshot/ViewColElt.h"

namespace orvo::schema {

void failAt(XmlSaxParser::Parser& parser, const std::wstring& message)
{
    throw XmlSaxParser::SAXParseException(XmlSaxParser::SaxErrorCode::DocumentKind, 0, message, parser.getLocator());
}

void failInElement(XmlSaxParser::Parser& parser, const std::wstring& text, const wchar_t* tag)
{
    failAt(parser, text + L"\"" + tag + L"\"");
}

void requireFirstDefinition(XmlSaxParser::Parser& parser, const void* found, const wchar_t* kind,
                            const sql::Identifier& owner, const sql::Identifier& name, const wchar_t* tag)
{
    // The pointer is tested only for null and never dereferenced, so objects of any type can be
    // passed. The qualified name is built only on failure.
    if (found != nullptr)
        failInElement(parser,
                      std::wstring(kind) + L" " + sql::QualifiedName(owner, name).toString() +
                          L" is defined more than once.  Error within element ",
                      tag);
}

void requireNoOrganization(XmlSaxParser::Parser& parser, const Table& table, const wchar_t* tag)
{
    if (table.getOrganization())
        failInElement(parser, L"A table cannot have more than one organization.  Error within element ", tag);
}

void failSecondPartitioning(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    failInElement(parser, L"Only one partitioning can be specified here.  Error within element ", tag);
}

bdt::Boolean getNullableBooleanAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* name)
{
    // An odd index means true and an even one false: 0 and 2 give false, 1 and 3 give true. A
    // negative index becomes the null Boolean, which callers test to leave a setting alone.
    const int index = getBooleanIndex(attributes, name);
    return index < 0 ? bdt::Boolean() : bdt::Boolean(index % 2 == 1);
}

bool getMonitoringAttr(const XmlSaxParser::AttributeList& attributes)
{
    // The index serves only as a presence test, so a given "monitored" wins even when it is false.
    return getBooleanIndex(attributes, L"monitored") >= 0 ? getBooleanAttr(attributes, L"monitored")
                                                          : getBooleanAttr(attributes, L"monitoring");
}

QualMemberName getColumnPathAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag, const wchar_t* name)
{
    // Null and empty text are handled before the first character is examined below.
    const wchar_t* text = getNameTextAttr(attributes, tag, name);
    if (!text || *text == L'\0')
        return QualMemberName();
    // A text that starts with a double quote is a path; any other is the name whole.
    if (*text == L'"')
        return QualMemberName(std::wstring(text));
    return QualMemberName(NamePool::intern(text));
}

DataColumn* getHandlerColumn(XmlSaxParser::EltHandler* handler)
{
    switch (handler->getEltId()) {
    case 30:
        return static_cast<ClusterColElt*>(handler)->getColumn();
    case 31:
        return static_cast<TableColElt*>(handler)->getColumn();
    case 32:
        return static_cast<ViewColElt*>(handler)->getColumn();
    default:
        return nullptr;
    }
}

SchemaElt* getColumnSchemaElt(XmlSaxParser::EltHandler* columnHandler)
{
    // Only id 30 steps up to the parent. Any other handler is itself cast to DbObjElt, so the
    // argument must be a column handler.
    XmlSaxParser::EltHandler* objectHandler =
        columnHandler->getEltId() == 30 ? columnHandler->getParent() : columnHandler;
    return static_cast<DbObjElt*>(objectHandler)->getSchemaElt();
}

} // namespace orvo::schema
