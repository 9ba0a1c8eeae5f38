// The writers of the schema objects other than tables and clusters, and of grants, dependencies and texts.
#include "snapshot/XmlSerialize.h"

#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "dbi/XmlDbiWriter.h"
#include "foundation/util/Utf16.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/ColumnList.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/ObjGrants.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Priv.h"
#include "schema/ProgramUnit.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaDependencyColl.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/TriggerColumn.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "snapshot/XmlSerializeLayout.h"

#include <ostream>

namespace orvo::schema {

using namespace snapshotlayout;

namespace {

bool grantsToWrite(std::uint32_t options, const ObjGrants& grants)
{
    return (options & XmlSerialize::kGrants) && !grants.isEmpty();
}

} // namespace

void XmlSerialize::writeTextElement(std::wostream& out, unsigned depth, const wchar_t* tag, const std::wstring& text)
{
    writeTextContent(out, indentation(depth), tag, text, 1);
}

void XmlSerialize::writeSource(std::wostream& out, unsigned depth, const ProgramUnit& unit)
{
    const std::wstring& text = unit.getSource();
    const std::size_t length = util::utf16Length(text);
    openTag(out, depth, L"source");
    const bool withLength = length > kTextLengthThreshold;
    if (withLength)
        xml::writeAttribute(out, L"length", static_cast<unsigned>(length));
    writeWhenTrue(out, L"wrapped", unit.isWrapped());
    xml::closeStartTag(out, withLength || unit.isWrapped() ? 1 : 0, 0);
    xml::writeText(out, text);
    xml::writeEndTag(out, L"source", 0, 1);
}

void XmlSerialize::writeGrant(std::wostream& out, unsigned depth, const Priv& grant, const sql::Identifier* column)
{
    openTag(out, depth, L"grant");
    if (column)
        xml::writeAttribute(out, L"column-name", *column);
    if (!grant.isGrantorOwner())
        xml::writeAttribute(out, L"grantor", grant.getGrantor());
    xml::writeAttribute(out, L"grantee", grant.getGrantee());
    xml::writeAttribute(out, L"privilege", grant.getPrivTypeName());
    writeWhenTrue(out, L"grant-option", grant.hasGrantOption());
    closeEmpty(out);
}

void XmlSerialize::writeGrants(std::wostream& out, unsigned depth, std::uint32_t options, const ObjGrants& grants,
                               const sql::Identifier* column)
{
    if (!(options & kGrants))
        return;
    for (const Priv& grant : grants)
        writeGrant(out, depth, grant, column);
}

void XmlSerialize::writeDependencies(std::wostream& out, unsigned depth, const SchemaDependencyColl& dependencies,
                                     const sql::Identifier& holderSchema)
{
    if (dependencies.empty())
        return;
    bareStartTag(out, depth, L"dependencies");
    for (unsigned index = 0; index < dependencies.getCount(); ++index) {
        const SchemaDependency& dependency = *dependencies.getDependency(index);
        openTag(out, depth + 1, L"depends-on");
        if (dependency.getOwner() != holderSchema)
            xml::writeAttribute(out, L"owner", dependency.getOwner());
        xml::writeAttribute(out, L"name", dependency.getName());
        xml::writeAttribute(out, L"type", DbObject::getTypeName(dependency.getType()));
        writeWhenNotEmpty(out, L"database-link", dependency.getDatabaseLink());
        writeWhenFalse(out, L"hard", dependency.isHard());
        closeEmpty(out);
    }
    endTag(out, depth, L"dependencies");
}

void XmlSerialize::writeDirectory(std::wostream& out, unsigned depth, std::uint32_t options, const Directory& directory,
                                  const std::wstring* ddl)
{
    const bool nested = !directory.getDependencies().empty() || grantsToWrite(options, directory.getGrants()) || ddl;
    openTag(out, depth, L"directory");
    writeObjectName(out, options, directory);
    xml::writeAttribute(out, L"path-name", directory.getPathName());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, directory.getDependencies(), directory.getSchemaName());
    writeGrants(out, depth + 1, options, directory.getGrants());
    writeObjectEnd(out, depth, L"directory", ddl);
}

void XmlSerialize::writeLibrary(std::wostream& out, unsigned depth, std::uint32_t options, const Library& library,
                                const std::wstring* ddl)
{
    const bool nested = !library.getDependencies().empty() || grantsToWrite(options, library.getGrants()) || ddl;
    openTag(out, depth, L"library");
    writeObjectName(out, options, library);
    writeWhenNotEmpty(out, L"file-name", library.getFileName());
    writeWhenNotEmpty(out, L"agent-database-link", library.getAgentDatabaseLink());
    xml::writeAttribute(out, L"dynamic", library.isDynamic());
    xml::writeAttribute(out, L"valid", library.isValid());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, library.getDependencies(), library.getSchemaName());
    writeGrants(out, depth + 1, options, library.getGrants());
    writeObjectEnd(out, depth, L"library", ddl);
}

void XmlSerialize::writeDatabaseLink(std::wostream& out, unsigned depth, std::uint32_t options,
                                     const DatabaseLink& link, const std::wstring* ddl)
{
    const bool nested = !link.getDependencies().empty() || ddl;
    const bool passwords = (options & kLinkPasswords) != 0;
    openTag(out, depth, L"database-link");
    writeObjectName(out, options, link);
    writeWhenTrue(out, L"shared", link.isShared());
    writeWhenNotEmpty(out, L"host", link.getHost());
    writeWhenNotEmpty(out, L"user-name", link.getUserName());
    if (passwords)
        writeWhenNotEmpty(out, L"password", link.getPassword());
    writeWhenNotEmpty(out, L"auth-user-name", link.getAuthUserName());
    if (passwords && !link.getAuthUserName().empty())
        xml::writeAttribute(out, L"auth-password", link.getAuthPassword());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, link.getDependencies(), link.getSchemaName());
    writeObjectEnd(out, depth, L"database-link", ddl);
}

void XmlSerialize::writeSynonym(std::wostream& out, unsigned depth, std::uint32_t options, const Synonym& synonym,
                                const std::wstring* ddl)
{
    const bool nested = !synonym.getDependencies().empty() || ddl;
    openTag(out, depth, L"synonym");
    writeObjectName(out, options, synonym);
    const sql::Identifier& targetOwner = synonym.getObjectOwner(nullptr);
    if (targetOwner != synonym.getSchemaName())
        xml::writeAttribute(out, L"object-owner", targetOwner);
    if (synonym.getObjectName() != synonym.getName())
        xml::writeAttribute(out, L"object-name", synonym.getObjectName());
    writeWhenNotEmpty(out, L"database-link", synonym.getDatabaseLink());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, synonym.getDependencies(), synonym.getSchemaName());
    writeObjectEnd(out, depth, L"synonym", ddl);
}

void XmlSerialize::writeSequence(std::wostream& out, unsigned depth, std::uint32_t options, const Sequence& sequence,
                                 const std::wstring* ddl)
{
    const bool nested = !sequence.getDependencies().empty() || grantsToWrite(options, sequence.getGrants()) || ddl;
    openTag(out, depth, L"sequence");
    writeObjectName(out, options, sequence);
    xml::writeAttribute(out, L"min", sequence.getMinValue());
    xml::writeAttribute(out, L"max", sequence.getMaxValue());
    xml::writeAttribute(out, L"increment", sequence.getIncrement());
    xml::writeAttribute(out, L"start-with", sequence.getStartWith());
    writeWhenTrue(out, L"cycle", sequence.isCycle());
    writeWhenTrue(out, L"order", sequence.isOrder());
    if (sequence.getCacheSize() != 0)
        xml::writeAttribute(out, L"cache", sequence.getCacheSize());
    xml::writeAttribute(out, L"last", sequence.getLastNumber());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, sequence.getDependencies(), sequence.getSchemaName());
    writeGrants(out, depth + 1, options, sequence.getGrants());
    writeObjectEnd(out, depth, L"sequence", ddl);
}

void XmlSerialize::writeView(std::wostream& out, unsigned depth, std::uint32_t options, const View& view,
                             const std::wstring* ddl)
{
    openTag(out, depth, L"view");
    writeObjectName(out, options, view);
    writeWhenFalse(out, L"valid", view.isValid());
    closeTag(out);
    const unsigned inner = depth + 1;
    const sql::Identifier& schema = view.getSchemaName();
    if (!view.getComment().empty())
        writeTextElement(out, inner, L"comment", view.getComment());
    const ColumnList& columns = view.getColumns();
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id)
        writeViewColumn(out, inner, options, *view.getColumn(id), schema);
    writeTextElement(out, inner, L"subquery", view.getSubquery());
    writeDependencies(out, inner, view.getDependencies(), schema);
    writeGrants(out, inner, options, view.getGrants());
    if (options & kReportForm)
        writeColumnGrants(out, inner, options, columns);
    writeObjectEnd(out, depth, L"view", ddl);
}

void XmlSerialize::writeMaterializedView(std::wostream& out, unsigned depth, std::uint32_t options,
                                         const MatView& matView, const std::wstring* ddl)
{
    openTag(out, depth, L"materialized-view");
    writeObjectName(out, options, matView);
    writeWhenFalse(out, L"valid", matView.isValid());
    xml::writeAttribute(out, L"refresh-method", matView.getRefreshMethodText());
    xml::writeAttribute(out, L"refresh-type", matView.getRefreshTypeText());
    xml::writeAttribute(out, L"refresh-mode", matView.getRefreshModeText());
    writeWhenNotEmpty(out, L"master-view", matView.getMasterView());
    writeWhenNotEmpty(out, L"master-owner", matView.getMasterOwner(nullptr));
    writeWhenNotEmpty(out, L"master-name", matView.getMasterName());
    writeWhenNotEmpty(out, L"master-link", matView.getMasterLink());
    writeWhenTrue(out, L"can-use-log", matView.canUseLog());
    writeWhenTrue(out, L"updatable", matView.isUpdatable());
    xml::writeAttribute(out, L"last-refresh-time", matView.getLastRefreshTime());
    if (matView.getRefreshErrors() != 0)
        xml::writeAttribute(out, L"refresh-errors", matView.getRefreshErrors());
    writeWhenTrue(out, L"fast-refreshed", matView.isFastRefreshed());
    writeWhenTrue(out, L"complete-refreshed", matView.isCompleteRefreshed());
    writeWhenNotEmpty(out, L"next-expression", matView.getNextExpression());
    xml::writeAttribute(out, L"start-with-time", matView.getStartWithTime());
    writeWhenNotEmpty(out, L"refresh-group", matView.getRefreshGroup());
    writeWhenNotEmpty(out, L"update-trigger", matView.getUpdateTrigger());
    writeWhenNotEmpty(out, L"update-log", matView.getUpdateLog());
    writeWhenNotEmpty(out, L"master-rollback-segment", matView.getMasterRollbackSegment());
    writeWhenTrue(out, L"prebuilt", matView.isPrebuilt());
    if (const Table* container = matView.getContainerTable(); container && container->getName() != matView.getName())
        xml::writeAttribute(out, L"container-name", container->getName());
    closeTag(out);
    const unsigned inner = depth + 1;
    writeTextElement(out, inner, L"subquery", matView.getSubquery());
    writeDependencies(out, inner, matView.getDependencies(), matView.getSchemaName());
    writeObjectEnd(out, depth, L"materialized-view", ddl);
}

void XmlSerialize::writeTriggerColumn(std::wostream& out, unsigned depth, const TriggerColumn& column)
{
    openTag(out, depth, L"column");
    xml::writeAttribute(out, L"name", column.getName());
    writeWhenTrue(out, L"list", column.isInColumnList());
    closeEmpty(out);
}

void XmlSerialize::writeTrigger(std::wostream& out, unsigned depth, std::uint32_t options, const Trigger& trigger,
                                const std::wstring* ddl)
{
    const int baseType = trigger.getBaseObjectType();
    const bool onTableOrView = baseType == Trigger::kBaseTable || baseType == Trigger::kBaseView;
    const sql::QualifiedName base = trigger.getBaseObject(nullptr);
    const sql::Identifier& baseOwner =
        trigger.getTableOwner(nullptr).empty() ? base.getSchema() : trigger.getTableOwner(nullptr);

    openTag(out, depth, L"trigger");
    if ((options & kReportForm) || trigger.getSchemaName() != baseOwner)
        xml::writeAttribute(out, L"owner", trigger.getSchemaName());
    xml::writeAttribute(out, L"name", trigger.getName());
    xml::writeAttribute(out, L"type", trigger.getTypeName());
    if (baseType != -1)
        xml::writeAttribute(out, L"base-type", trigger.getBaseTypeName());
    if (onTableOrView) {
        xml::writeAttribute(out, L"table", base.getName());
        writeWhenNotEmpty(out, L"column-name", trigger.getColumnName());
    }
    xml::writeAttribute(out, L"firing-events", trigger.getFiringEventsText(L","));
    writeWhenNotEmpty(out, L"ref-old", trigger.getRefOld());
    writeWhenNotEmpty(out, L"ref-new", trigger.getRefNew());
    writeWhenNotEmpty(out, L"ref-parent", trigger.getRefParent());
    writeWhenFalse(out, L"enabled", trigger.isEnabled());
    writeWhenFalse(out, L"valid", trigger.isValid());
    if (trigger.getActionType() != Trigger::kActionPlSql)
        xml::writeAttribute(out, L"action-type", trigger.getActionTypeName());
    closeTag(out);
    const unsigned inner = depth + 1;
    for (unsigned id = 1; id <= trigger.getColumnCount(); ++id)
        writeTriggerColumn(out, inner, *trigger.getColumn(id));
    if (!trigger.getWhenCondition().empty())
        writeTextElement(out, inner, L"when-condition", trigger.getWhenCondition());
    writeTextElement(out, inner, L"body", trigger.getBody());
    writeDependencies(out, inner, trigger.getDependencies(), trigger.getSchemaName());
    writeObjectEnd(out, depth, L"trigger", ddl);
}

void XmlSerialize::writeStoredProgram(std::wostream& out, unsigned depth, std::uint32_t options, const wchar_t* tag,
                                      const StoredProgram& program, const std::wstring* ddl)
{
    openTag(out, depth, tag);
    writeObjectName(out, options, program);
    writeWhenFalse(out, L"valid", program.isValid());
    closeTag(out);
    const unsigned inner = depth + 1;
    if (program.hasSource())
        writeSource(out, inner, program);
    writeDependencies(out, inner, program.getDependencies(), program.getSchemaName());
    writeGrants(out, inner, options, program.getGrants());
    writeObjectEnd(out, depth, tag, ddl);
}

void XmlSerialize::writeProgramPart(std::wostream& out, unsigned depth, const wchar_t* tag, const ProgramUnit& part)
{
    openTag(out, depth, tag);
    if (part.isValid()) {
        closeBareTag(out);
    } else {
        xml::writeAttribute(out, L"valid", false);
        closeTag(out);
    }
    if (part.hasSource())
        writeSource(out, depth + 1, part);
    writeDependencies(out, depth + 1, part.getDependencies(), part.getSchemaName());
    endTag(out, depth, tag);
}

void XmlSerialize::writePackage(std::wostream& out, unsigned depth, std::uint32_t options, const StoredPackage& package,
                                const std::wstring* ddl)
{
    openTag(out, depth, L"package");
    writeObjectName(out, options, package);
    closeTag(out);
    const unsigned inner = depth + 1;
    if (const PackageDecl* decl = package.getDecl())
        writeProgramPart(out, inner, L"specification", *decl);
    if (const PackageBody* body = package.getBody())
        writeProgramPart(out, inner, L"body", *body);
    if (const PackageDecl* decl = package.getDecl())
        writeGrants(out, inner, options, decl->getGrants());
    writeObjectEnd(out, depth, L"package", ddl);
}

void XmlSerialize::writeUdt(std::wostream& out, unsigned depth, std::uint32_t options, const UDT& type,
                            const std::wstring* ddl)
{
    openTag(out, depth, L"udt");
    writeObjectName(out, options, type);
    closeTag(out);
    const unsigned inner = depth + 1;
    if (const UDTDecl* decl = type.getDecl())
        writeProgramPart(out, inner, L"specification", *decl);
    if (const UDTBody* body = type.getBody())
        writeProgramPart(out, inner, L"body", *body);
    if (const UDTDecl* decl = type.getDecl())
        writeGrants(out, inner, options, decl->getGrants());
    writeObjectEnd(out, depth, L"udt", ddl);
}

} // namespace orvo::schema
