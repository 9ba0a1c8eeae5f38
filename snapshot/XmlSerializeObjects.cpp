// The writers of the schema objects other than tables and clusters, and of grants, dependencies and texts.
#include "snapshot/XmlSerialize.h"

#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "foundation/util/Utf16.h"
#include "foundation/xml/Utf8XmlWriter.h"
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

// Turns schema objects into indented XML elements, one writer per kind of object. Each object
// writer puts the scalar properties into the start tag and then calls shared writers for source,
// dependencies and grants one level deeper, with the optional DDL text handed to the closing call.
// Writers whose children are all optional first work out whether there will be any, and finish
// with an empty element if not. This helper gives the grants part of that answer, so it has to
// stay in step with the option test in writeGrants.
bool grantsToWrite(std::uint32_t options, const ObjGrants& grants)
{
    return (options & XmlSerialize::kGrants) && !grants.isEmpty();
}

} // namespace

// Text is written without a test for emptiness, so a caller that wants no element for empty text
// checks first, as writeView does for the comment. The subquery and the trigger body are passed
// unchecked.
void XmlSerialize::writeTextElement(xml::Utf8XmlWriter& out, unsigned depth, const char* tag, const std::wstring& text)
{
    writeTextContent(out, indentation(depth), tag, text, 1);
}

// Writes program text inline, with no indentation added before the text or before the end tag,
// since added blanks would become part of the source. Callers ask hasSource() first.
void XmlSerialize::writeSource(xml::Utf8XmlWriter& out, unsigned depth, const ProgramUnit& unit)
{
    const std::wstring& text = unit.getSource();
    // The length comes from utf16Length and not from text.size(), because the two can differ where
    // wchar_t is wider than 16 bits: a character beyond the basic plane is one wchar_t there but
    // two UTF-16 units.
    const std::size_t length = util::utf16Length(text);
    openTag(out, depth, "source");
    // Strictly greater: a text exactly at the threshold gets no length attribute. The flag is kept
    // because the way the start tag is closed depends on it too.
    const bool withLength = length > kTextLengthThreshold;
    if (withLength)
        xml::writeAttribute(out, "length", static_cast<unsigned>(length));
    writeWhenTrue(out, "wrapped", unit.isWrapped());
    // The first number tells whether the tag carries an attribute, so this condition must name
    // every attribute written above. A further optional attribute would have to be added here as
    // well.
    xml::closeStartTag(out, withLength || unit.isWrapped() ? 1 : 0, 0);
    xml::writeText(out, text);
    xml::writeEndTag(out, "source", 0, 1);
}

// One grant is one empty element. The column is passed in by the caller, and null stands for a
// grant on the whole object.
void XmlSerialize::writeGrant(xml::Utf8XmlWriter& out, unsigned depth, const Priv& grant, const sql::Identifier* column)
{
    openTag(out, depth, "grant");
    if (column)
        xml::writeAttribute(out, "column-name", *column);
    // A missing grantor attribute means that the object's owner made the grant, so a reader has to
    // fill the owner in.
    if (!grant.isGrantorOwner())
        xml::writeAttribute(out, "grantor", grant.getGrantor());
    xml::writeAttribute(out, "grantee", grant.getGrantee());
    xml::writeAttribute(out, "privilege", grant.getPrivTypeName());
    writeWhenTrue(out, "grant-option", grant.hasGrantOption());
    closeEmpty(out);
}

// Does nothing without kGrants or for an empty collection. No element surrounds the grants: they
// become direct children of the object, which is why the callers pass their own inner depth.
void XmlSerialize::writeGrants(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const ObjGrants& grants,
                               const sql::Identifier* column)
{
    if (!(options & kGrants))
        return;
    for (const Priv& grant : grants)
        writeGrant(out, depth, grant, column);
}

// Writes the list inside one surrounding element, or nothing at all when it is empty, so callers
// need no test of their own. holderSchema is the schema of the object that has the dependencies
// and serves as the default owner.
void XmlSerialize::writeDependencies(xml::Utf8XmlWriter& out, unsigned depth, const SchemaDependencyColl& dependencies,
                                     const sql::Identifier& holderSchema)
{
    if (dependencies.empty())
        return;
    bareStartTag(out, depth, "dependencies");
    // Positions here run from 0 to count - 1, unlike the column and partition getters, which are
    // called with 1 to count.
    for (unsigned index = 0; index < dependencies.getCount(); ++index) {
        const SchemaDependency& dependency = *dependencies.getDependency(index);
        openTag(out, depth + 1, "depends-on");
        // The owner is left out when it equals the holder's schema. For a holder in HR, a
        // dependency on HR.EMP is written with the name alone, while one on SCOTT.EMP also gets
        // owner SCOTT.
        if (dependency.getOwner() != holderSchema)
            xml::writeAttribute(out, "owner", dependency.getOwner());
        xml::writeAttribute(out, "name", dependency.getName());
        xml::writeAttribute(out, "type", DbObject::getTypeName(dependency.getType()));
        writeWhenNotEmpty(out, "database-link", dependency.getDatabaseLink());
        // Hard dependencies are the unmarked case, so only the others carry this attribute.
        writeWhenFalse(out, "hard", dependency.isHard());
        closeEmpty(out);
    }
    endTag(out, depth, "dependencies");
}

// The path is a plain attribute and is written even when the directory has no children.
void XmlSerialize::writeDirectory(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                  const Directory& directory, const std::wstring* ddl)
{
    // The DDL counts as soon as the pointer is set, even if the text it points to is empty. With
    // no dependencies, no writable grants and a null ddl, the element ends as an empty one and the
    // function returns before the end tag.
    const bool nested = !directory.getDependencies().empty() || grantsToWrite(options, directory.getGrants()) || ddl;
    openTag(out, depth, "directory");
    writeObjectName(out, options, directory);
    xml::writeAttribute(out, "path-name", directory.getPathName());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, directory.getDependencies(), directory.getSchemaName());
    writeGrants(out, depth + 1, options, directory.getGrants());
    writeObjectEnd(out, depth, "directory", ddl);
}

// Follows the same steps as writeDirectory. Both flags, dynamic and valid, are written whatever
// their value, whereas the view and program writers mention validity only when it is false.
void XmlSerialize::writeLibrary(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Library& library,
                                const std::wstring* ddl)
{
    const bool nested = !library.getDependencies().empty() || grantsToWrite(options, library.getGrants()) || ddl;
    openTag(out, depth, "library");
    writeObjectName(out, options, library);
    writeWhenNotEmpty(out, "file-name", library.getFileName());
    writeWhenNotEmpty(out, "agent-database-link", library.getAgentDatabaseLink());
    xml::writeAttribute(out, "dynamic", library.isDynamic());
    xml::writeAttribute(out, "valid", library.isValid());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, library.getDependencies(), library.getSchemaName());
    writeGrants(out, depth + 1, options, library.getGrants());
    writeObjectEnd(out, depth, "library", ddl);
}

// Writes a database link, whose passwords appear only when the kLinkPasswords option is set. User
// names are written with or without that option.
void XmlSerialize::writeDatabaseLink(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                     const DatabaseLink& link, const std::wstring* ddl)
{
    // Grants play no part here: no grants are written for a link, so testing for them would open
    // an element with nothing to put in it.
    const bool nested = !link.getDependencies().empty() || ddl;
    const bool passwords = (options & kLinkPasswords) != 0;
    openTag(out, depth, "database-link");
    writeObjectName(out, options, link);
    writeWhenTrue(out, "shared", link.isShared());
    writeWhenNotEmpty(out, "host", link.getHost());
    writeWhenNotEmpty(out, "user-name", link.getUserName());
    if (passwords)
        writeWhenNotEmpty(out, "password", link.getPassword());
    writeWhenNotEmpty(out, "auth-user-name", link.getAuthUserName());
    // The second password hangs on the authentication user name and not on its own content, so it
    // is passed on even when empty as long as that user is set.
    if (passwords && !link.getAuthUserName().empty())
        xml::writeAttribute(out, "auth-password", link.getAuthPassword());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, link.getDependencies(), link.getSchemaName());
    writeObjectEnd(out, depth, "database-link", ddl);
}

// Writes only those parts of the target that differ from the synonym itself. A synonym HR.EMP for
// HR.EMPLOYEES gets object-name but no object-owner; for SCOTT.EMP it gets object-owner but no
// object-name. A reader must use the synonym's own schema and name for whatever is absent.
void XmlSerialize::writeSynonym(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Synonym& synonym,
                                const std::wstring* ddl)
{
    const bool nested = !synonym.getDependencies().empty() || ddl;
    openTag(out, depth, "synonym");
    writeObjectName(out, options, synonym);
    const sql::Identifier& targetOwner = synonym.getObjectOwner(nullptr);
    if (targetOwner != synonym.getSchemaName())
        xml::writeAttribute(out, "object-owner", targetOwner);
    if (synonym.getObjectName() != synonym.getName())
        xml::writeAttribute(out, "object-name", synonym.getObjectName());
    writeWhenNotEmpty(out, "database-link", synonym.getDatabaseLink());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, synonym.getDependencies(), synonym.getSchemaName());
    writeObjectEnd(out, depth, "synonym", ddl);
}

// Limits, increment, start value and last number are passed on unconditionally, while the flags
// appear only when true.
void XmlSerialize::writeSequence(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                 const Sequence& sequence, const std::wstring* ddl)
{
    const bool nested = !sequence.getDependencies().empty() || grantsToWrite(options, sequence.getGrants()) || ddl;
    openTag(out, depth, "sequence");
    writeObjectName(out, options, sequence);
    xml::writeAttribute(out, "min", sequence.getMinValue());
    xml::writeAttribute(out, "max", sequence.getMaxValue());
    xml::writeAttribute(out, "increment", sequence.getIncrement());
    xml::writeAttribute(out, "start-with", sequence.getStartWith());
    writeWhenTrue(out, "cycle", sequence.isCycle());
    writeWhenTrue(out, "order", sequence.isOrder());
    // A cache size of 0 leaves the attribute out, so absence and zero mean the same to a reader.
    if (sequence.getCacheSize() != 0)
        xml::writeAttribute(out, "cache", sequence.getCacheSize());
    xml::writeAttribute(out, "last", sequence.getLastNumber());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, sequence.getDependencies(), sequence.getSchemaName());
    writeGrants(out, depth + 1, options, sequence.getGrants());
    writeObjectEnd(out, depth, "sequence", ddl);
}

// The subquery is always written, so the element has content in every case and no nested test is
// needed. The children come in a fixed order: comment, columns, subquery, dependencies, grants.
void XmlSerialize::writeView(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const View& view,
                             const std::wstring* ddl)
{
    openTag(out, depth, "view");
    writeObjectName(out, options, view);
    writeWhenFalse(out, "valid", view.isValid());
    closeTag(out);
    const unsigned inner = depth + 1;
    const sql::Identifier& schema = view.getSchemaName();
    if (!view.getComment().empty())
        writeTextElement(out, inner, "comment", view.getComment());
    const ColumnList& columns = view.getColumns();
    // Column ids start at 1, so the loop includes the count itself. The schema goes along for each
    // column.
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id)
        writeViewColumn(out, inner, options, *view.getColumn(id), schema);
    writeTextElement(out, inner, "subquery", view.getSubquery());
    writeDependencies(out, inner, view.getDependencies(), schema);
    writeGrants(out, inner, options, view.getGrants());
    // The report form adds the column grants as a separate block after the view's own grants.
    // Other forms skip this call.
    if (options & kReportForm)
        writeColumnGrants(out, inner, options, columns);
    writeObjectEnd(out, depth, "view", ddl);
}

// Needs no nested test, because the subquery child is always written. No grants are written for a
// materialized view, and ddl goes straight to the closing call.
void XmlSerialize::writeMaterializedView(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                         const MatView& matView, const std::wstring* ddl)
{
    openTag(out, depth, "materialized-view");
    writeObjectName(out, options, matView);
    writeWhenFalse(out, "valid", matView.isValid());
    xml::writeAttribute(out, "refresh-method", matView.getRefreshMethodText());
    xml::writeAttribute(out, "refresh-type", matView.getRefreshTypeText());
    xml::writeAttribute(out, "refresh-mode", matView.getRefreshModeText());
    writeWhenNotEmpty(out, "master-view", matView.getMasterView());
    writeWhenNotEmpty(out, "master-owner", matView.getMasterOwner(nullptr));
    writeWhenNotEmpty(out, "master-name", matView.getMasterName());
    writeWhenNotEmpty(out, "master-link", matView.getMasterLink());
    writeWhenTrue(out, "can-use-log", matView.canUseLog());
    writeWhenTrue(out, "updatable", matView.isUpdatable());
    xml::writeAttribute(out, "last-refresh-time", matView.getLastRefreshTime());
    // The count is written only when it is not zero; a view without refresh errors has no such
    // attribute.
    if (matView.getRefreshErrors() != 0)
        xml::writeAttribute(out, "refresh-errors", matView.getRefreshErrors());
    writeWhenTrue(out, "fast-refreshed", matView.isFastRefreshed());
    writeWhenTrue(out, "complete-refreshed", matView.isCompleteRefreshed());
    writeWhenNotEmpty(out, "next-expression", matView.getNextExpression());
    xml::writeAttribute(out, "start-with-time", matView.getStartWithTime());
    writeWhenNotEmpty(out, "refresh-group", matView.getRefreshGroup());
    writeWhenNotEmpty(out, "update-trigger", matView.getUpdateTrigger());
    writeWhenNotEmpty(out, "update-log", matView.getUpdateLog());
    writeWhenNotEmpty(out, "master-rollback-segment", matView.getMasterRollbackSegment());
    writeWhenTrue(out, "prebuilt", matView.isPrebuilt());
    // The pointer is tested before the name is read, since a view may have no container table. A
    // container named like the view is left out as the default.
    if (const Table* container = matView.getContainerTable(); container && container->getName() != matView.getName())
        xml::writeAttribute(out, "container-name", container->getName());
    closeTag(out);
    const unsigned inner = depth + 1;
    writeTextElement(out, inner, "subquery", matView.getSubquery());
    writeDependencies(out, inner, matView.getDependencies(), matView.getSchemaName());
    writeObjectEnd(out, depth, "materialized-view", ddl);
}

// A column that belongs to the trigger without being in its column list is still written, just
// without the list attribute.
void XmlSerialize::writeTriggerColumn(xml::Utf8XmlWriter& out, unsigned depth, const TriggerColumn& column)
{
    openTag(out, depth, "column");
    xml::writeAttribute(out, "name", column.getName());
    writeWhenTrue(out, "list", column.isInColumnList());
    closeEmpty(out);
}

// Writes the owner and name itself instead of calling writeObjectName, because a trigger's owner
// is judged against the owner of its table. The body is always written, so the element never takes
// the empty form.
void XmlSerialize::writeTrigger(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Trigger& trigger,
                                const std::wstring* ddl)
{
    const int baseType = trigger.getBaseObjectType();
    const bool onTableOrView = baseType == Trigger::kBaseTable || baseType == Trigger::kBaseView;
    // Held as a local value because baseOwner may refer into it; it has to live until the owner
    // comparison is done.
    const sql::QualifiedName base = trigger.getBaseObject(nullptr);
    // The table owner given by the trigger wins, and the schema of the base object is used only
    // when that owner is empty.
    const sql::Identifier& baseOwner =
        trigger.getTableOwner(nullptr).empty() ? base.getSchema() : trigger.getTableOwner(nullptr);

    openTag(out, depth, "trigger");
    // Outside the report form the owner appears only when trigger and table belong to different
    // schemas. A trigger in HR on a table of HR has no owner attribute; one in AUDIT on the same
    // table has owner AUDIT.
    if ((options & kReportForm) || trigger.getSchemaName() != baseOwner)
        xml::writeAttribute(out, "owner", trigger.getSchemaName());
    xml::writeAttribute(out, "name", trigger.getName());
    xml::writeAttribute(out, "type", trigger.getTypeName());
    // A base type of -1 has no name to write, so the attribute is dropped.
    if (baseType != -1)
        xml::writeAttribute(out, "base-type", trigger.getBaseTypeName());
    // For any other kind of base object, neither table nor column is mentioned.
    if (onTableOrView) {
        xml::writeAttribute(out, "table", base.getName());
        writeWhenNotEmpty(out, "column-name", trigger.getColumnName());
    }
    xml::writeAttribute(out, "firing-events", trigger.getFiringEventsText(L","));
    writeWhenNotEmpty(out, "ref-old", trigger.getRefOld());
    writeWhenNotEmpty(out, "ref-new", trigger.getRefNew());
    writeWhenNotEmpty(out, "ref-parent", trigger.getRefParent());
    writeWhenFalse(out, "enabled", trigger.isEnabled());
    writeWhenFalse(out, "valid", trigger.isValid());
    // PL/SQL is the default action type, so a missing attribute stands for it.
    if (trigger.getActionType() != Trigger::kActionPlSql)
        xml::writeAttribute(out, "action-type", trigger.getActionTypeName());
    closeTag(out);
    const unsigned inner = depth + 1;
    for (unsigned id = 1; id <= trigger.getColumnCount(); ++id)
        writeTriggerColumn(out, inner, *trigger.getColumn(id));
    if (!trigger.getWhenCondition().empty())
        writeTextElement(out, inner, "when-condition", trigger.getWhenCondition());
    writeTextElement(out, inner, "body", trigger.getBody());
    writeDependencies(out, inner, trigger.getDependencies(), trigger.getSchemaName());
    writeObjectEnd(out, depth, "trigger", ddl);
}

// Serves several kinds of program. The caller's tag is used for both the start and the end, so the
// two cannot differ.
void XmlSerialize::writeStoredProgram(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const char* tag,
                                      const StoredProgram& program, const std::wstring* ddl)
{
    openTag(out, depth, tag);
    writeObjectName(out, options, program);
    writeWhenFalse(out, "valid", program.isValid());
    closeTag(out);
    const unsigned inner = depth + 1;
    // A program without source gets no source element at all, which keeps it apart from one whose
    // source is empty.
    if (program.hasSource())
        writeSource(out, inner, program);
    writeDependencies(out, inner, program.getDependencies(), program.getSchemaName());
    writeGrants(out, inner, options, program.getGrants());
    writeObjectEnd(out, depth, tag, ddl);
}

// Writes one half of a package or object type, with its own validity, source and dependencies.
// Grants and DDL are left to the caller, because they belong to the whole.
void XmlSerialize::writeProgramPart(xml::Utf8XmlWriter& out, unsigned depth, const char* tag, const ProgramUnit& part)
{
    openTag(out, depth, tag);
    // A valid part has no attributes and its tag is closed as a bare one. An invalid part carries
    // valid=false and needs the closing used after attributes.
    if (part.isValid()) {
        closeBareTag(out);
    } else {
        xml::writeAttribute(out, "valid", false);
        closeTag(out);
    }
    if (part.hasSource())
        writeSource(out, depth + 1, part);
    writeDependencies(out, depth + 1, part.getDependencies(), part.getSchemaName());
    endTag(out, depth, tag);
}

// Validity is not written on the package itself but on each part, as specification and body can be
// valid independently. Either part may be null and is then skipped.
void XmlSerialize::writePackage(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                const StoredPackage& package, const std::wstring* ddl)
{
    openTag(out, depth, "package");
    writeObjectName(out, options, package);
    closeTag(out);
    const unsigned inner = depth + 1;
    if (const PackageDecl* decl = package.getDecl())
        writeProgramPart(out, inner, "specification", *decl);
    if (const PackageBody* body = package.getBody())
        writeProgramPart(out, inner, "body", *body);
    // Grants come from the specification but are written after the body, hence the second look at
    // it. A package with a body alone gets no grants.
    if (const PackageDecl* decl = package.getDecl())
        writeGrants(out, inner, options, decl->getGrants());
    writeObjectEnd(out, depth, "package", ddl);
}

// Built like writePackage: two optional parts, then the grants of the declaration, then the
// closing call with the DDL.
void XmlSerialize::writeUdt(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const UDT& type,
                            const std::wstring* ddl)
{
    openTag(out, depth, "udt");
    writeObjectName(out, options, type);
    closeTag(out);
    const unsigned inner = depth + 1;
    if (const UDTDecl* decl = type.getDecl())
        writeProgramPart(out, inner, "specification", *decl);
    if (const UDTBody* body = type.getBody())
        writeProgramPart(out, inner, "body", *body);
    // Asked for again so that the grants follow both parts. Moving this into the first test would
    // put them before the body and change the element order.
    if (const UDTDecl* decl = type.getDecl())
        writeGrants(out, inner, options, decl->getGrants());
    writeObjectEnd(out, depth, "udt", ddl);
}

} // namespace orvo::schema
