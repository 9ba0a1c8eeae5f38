/*
 * Streams the XML result of comparing two databases from top to bottom, without building a tree in
 * memory. writeDifferencesDocument writes the frame, describes both databases and the options,
 * then hands over to DatabaseDelta::writeXml, which passes each object kind to writeKindSection.
 * That template counts and lists the objects and lets each delta write its own element. The
 * functions share no state but the stream, so attributes must be written before their tag is
 * closed, and a function that opens an element also ends it.
 */
#include "delta/DifferencesDocument.h"

#include "dbi/Timestamp.h"
#include "dbi/XmlDbiWriter.h"
#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/DirectoryDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/MatViewDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TableDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewDelta.h"
#include "foundation/xml/XmlWriter.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"

#include <ostream>

namespace orvo::delta {

namespace {

// The cast narrows size_t to unsigned, so a count is exact only up to the largest unsigned value.
void writeCount(std::wostream& out, const wchar_t* name, std::size_t count)
{
    xml::writeAttribute(out, name, static_cast<unsigned>(count));
}

} // namespace

// User APP with service PROD gives "APP@PROD"; with an empty service name the result is plain
// "APP", without a trailing "@".
std::wstring getArchiveUserName(const schema::Database* db)
{
    const std::wstring& service = db->getServiceName();
    if (service.empty())
        return db->getUserName();
    return db->getUserName() + L"@" + service;
}

// The element sits at level times indent blanks and its children one level deeper: with level 2
// and indent 2 that is 4 blanks for "database-archive" and 6 for each "left-out". The pointer is
// dereferenced unchecked, so db must not be null.
void writeArchiveContext(std::wostream& out, unsigned level, unsigned indent, const wchar_t* archiveType,
                         const schema::Database* db)
{
    xml::openStartTag(out, L"database-archive", level * indent);
    xml::writeAttribute(out, L"archive-type", archiveType);
    xml::writeAttribute(out, L"archive-name", db->getArchiveName());
    xml::writeAttribute(out, L"server-type", db->getServerType());
    xml::writeAttribute(out, L"server-version", db->getServerVersion());
    xml::writeAttribute(out, L"database-name", db->getDatabaseName());
    xml::writeAttribute(out, L"user-name", getArchiveUserName(db));
    xml::writeAttribute(out, L"archive-timestamp", db->getArchiveTimestamp());
    const schema::LeftOutObjects& leftOut = db->getLeftOutObjects();
    // The tag is still open here, because its ending depends on the list: with nothing left out it
    // closes as an empty element and the function returns, so the end tag below belongs to the
    // other branch alone.
    if (leftOut.empty()) {
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    // What the capture left out was not compared; each object is named with the reason.
    xml::closeStartTag(out, 1, 1);
    for (const schema::LeftOutObject& object : leftOut) {
        xml::openStartTag(out, L"left-out", (level + 1) * indent);
        xml::writeAttribute(out, L"kind", object.kind);
        xml::writeAttribute(out, L"owner", object.owner);
        xml::writeAttribute(out, L"name", object.name);
        xml::writeAttribute(out, L"reason", object.reason);
        xml::closeEmptyTag(out, 1, 1);
    }
    xml::writeEndTag(out, L"database-archive", level * indent, 1);
}

// Each pair is represented by its first object. The null mapping asks for that object's own schema
// name, so the owner appears as the working side records it, even if its partner belongs to a
// differently named, mapped schema.
template <class Obj>
void writeEquivalentObjects(std::wostream& out, unsigned level, unsigned indent, const wchar_t* objectTag,
                            const EquivalentPairs<Obj>& objects)
{
    for (const auto& pair : objects) {
        xml::openStartTag(out, objectTag, level * indent);
        xml::writeAttribute(out, L"owner", pair.first->getSchemaName(nullptr));
        xml::writeAttribute(out, L"name", pair.first->getName());
        xml::closeEmptyTag(out, 1, 1);
    }
}

// The same code serves both one-sided lists; the caller chooses the state text and whether owners
// are translated. An empty list writes nothing.
template <class Obj>
void writeOneSidedObjects(std::wostream& out, unsigned level, unsigned indent, const wchar_t* objectTag,
                          const wchar_t* state, const std::vector<const Obj*>& objects, const IdentMap* mapping)
{
    for (const Obj* object : objects) {
        xml::openStartTag(out, objectTag, level * indent);
        xml::writeAttribute(out, L"owner", object->getSchemaName(mapping));
        xml::writeAttribute(out, L"name", object->getName());
        xml::writeAttribute(out, L"state", state);
        xml::closeEmptyTag(out, 1, 1);
    }
}

// The section has three outcomes. Four empty lists write nothing at all; equivalent objects alone
// give an empty element with counts; anything else gives the full listing. For example, 5
// equivalent tables and no others yield just count-equivalent 5 and three zero counts, but one
// additional absent table makes the section "not-equal" and lists all 6 by name.
template <class Obj, class D>
void writeKindSection(std::wostream& out, unsigned level, unsigned indent, const wchar_t* sectionTag,
                      const wchar_t* objectTag, const EquivalentPairs<Obj>& equivalent,
                      const std::vector<const Obj*>& absent, const std::vector<const Obj*>& extra,
                      const std::vector<std::unique_ptr<Delta>>& notEqual, const DeltaOptions* options,
                      bool includeTextDetails)
{
    if (equivalent.empty() && absent.empty() && extra.empty() && notEqual.empty())
        return;
    xml::openStartTag(out, sectionTag, level * indent);
    writeCount(out, L"count-equivalent", equivalent.size());
    writeCount(out, L"count-not-equal", notEqual.size());
    writeCount(out, L"count-extra", extra.size());
    writeCount(out, L"count-absent", absent.size());
    // Equivalent objects are not named in this case; their number is the whole content. The counts
    // are already written, so they appear in the short and the long form alike.
    if (absent.empty() && extra.empty() && notEqual.empty()) {
        xml::closeEmptyTag(out, 1, 1);
        return;
    }
    xml::writeAttribute(out, L"state", L"not-equal");
    xml::closeStartTag(out, 1, 1);
    writeEquivalentObjects(out, level + 1, indent, objectTag, equivalent);
    // Absent objects keep their own owner names, while extra ones go through the schema mappings,
    // so that both lists use the naming of the working side. Without options there are no mappings
    // and the extra owners stay as recorded.
    writeOneSidedObjects(out, level + 1, indent, objectTag, L"absent", absent, nullptr);
    writeOneSidedObjects(out, level + 1, indent, objectTag, L"extra", extra,
                         options ? options->getSchemaMappings() : nullptr);
    // The vector holds base class pointers and the cast to D is unchecked, so each element must
    // really be a D. Passing a list of one kind together with the delta class of another compiles
    // but is undefined behaviour.
    for (const auto& delta : notEqual)
        static_cast<const D&>(*delta).writeXml(out, level + 1, indent, options, includeTextDetails);
    xml::writeEndTag(out, sectionTag, level * indent, 1);
}

// The templates are declared in the header but defined here, so other translation units can link
// only against the combinations instantiated below. A new object kind needs its own line here,
// after the template definitions.
#define ORVO_INSTANTIATE(Obj, D)                                                                                       \
    template void writeEquivalentObjects<schema::Obj>(std::wostream&, unsigned, unsigned, const wchar_t*,              \
                                                      const EquivalentPairs<schema::Obj>&);                            \
    template void writeOneSidedObjects<schema::Obj>(std::wostream&, unsigned, unsigned, const wchar_t*,                \
                                                    const wchar_t*, const std::vector<const schema::Obj*>&,            \
                                                    const IdentMap*);                                                  \
    template void writeKindSection<schema::Obj, D>(                                                                    \
        std::wostream&, unsigned, unsigned, const wchar_t*, const wchar_t*, const EquivalentPairs<schema::Obj>&,       \
        const std::vector<const schema::Obj*>&, const std::vector<const schema::Obj*>&,                                \
        const std::vector<std::unique_ptr<Delta>>&, const DeltaOptions*, bool);
// StoredProgram appears once although functions and procedures are two sections: both use the same
// pair of classes, and a second explicit instantiation of the same templates would be an error.
ORVO_INSTANTIATE(Directory, DirectoryDelta)
ORVO_INSTANTIATE(Library, LibraryDelta)
ORVO_INSTANTIATE(DatabaseLink, DbLinkDelta)
ORVO_INSTANTIATE(Synonym, SynonymDelta)
ORVO_INSTANTIATE(Sequence, SequenceDelta)
ORVO_INSTANTIATE(Cluster, ClusterDelta)
ORVO_INSTANTIATE(Table, TableDelta)
ORVO_INSTANTIATE(View, ViewDelta)
ORVO_INSTANTIATE(MatView, MatViewDelta)
ORVO_INSTANTIATE(StoredProgram, ProcDelta)
ORVO_INSTANTIATE(StoredPackage, PkgDelta)
ORVO_INSTANTIATE(UDT, UDTDelta)
ORVO_INSTANTIATE(Trigger, TrgDelta)
#undef ORVO_INSTANTIATE

void DatabaseDelta::writeXml(std::wostream& out, unsigned level, unsigned indent, bool includeTextDetails) const
{
    // The state is written unconditionally, so this must be called only for a delta that is not
    // equivalent; writeDifferencesDocument checks that first.
    xml::openStartTag(out, L"database", level * indent);
    xml::writeAttribute(out, L"state", L"not-equal");
    xml::closeStartTag(out, 1, 1);
    const unsigned inner = level + 1;
    const bool details = includeTextDetails;
// Expands to one writeKindSection call on a member list of this delta. The macro relies on the
// local names out, inner, indent and details, and the kind's class and delta class must match what
// the list holds.
#define ORVO_WRITE_KIND(Obj, D, lists, section, object)                                                                \
    writeKindSection<schema::Obj, D>(out, inner, indent, section, object, lists.equivalent, lists.absent, lists.extra, \
                                     lists.getDeltas(), options_.get(), details)
    // The order of these calls is the order of the sections in the document; kinds with no objects
    // in their lists leave no trace.
    ORVO_WRITE_KIND(Directory, DirectoryDelta, directories_, L"directories", L"directory");
    ORVO_WRITE_KIND(Library, LibraryDelta, libraries_, L"libraries", L"library");
    ORVO_WRITE_KIND(DatabaseLink, DbLinkDelta, databaseLinks_, L"database-links", L"database-link");
    ORVO_WRITE_KIND(Synonym, SynonymDelta, synonyms_, L"synonyms", L"synonym");
    ORVO_WRITE_KIND(Sequence, SequenceDelta, sequences_, L"sequences", L"sequence");
    ORVO_WRITE_KIND(Cluster, ClusterDelta, clusters_, L"clusters", L"cluster");
    ORVO_WRITE_KIND(Table, TableDelta, tables_, L"tables", L"table");
    ORVO_WRITE_KIND(View, ViewDelta, views_, L"views", L"view");
    ORVO_WRITE_KIND(MatView, MatViewDelta, matViews_, L"materialized-views", L"materialized-view");
    ORVO_WRITE_KIND(StoredProgram, ProcDelta, functions_, L"functions", L"function");
    ORVO_WRITE_KIND(StoredProgram, ProcDelta, procedures_, L"procedures", L"procedure");
    ORVO_WRITE_KIND(StoredPackage, PkgDelta, packages_, L"packages", L"package");
    ORVO_WRITE_KIND(UDT, UDTDelta, udts_, L"udts", L"udt");
    ORVO_WRITE_KIND(Trigger, TrgDelta, triggers_, L"triggers", L"trigger");
#undef ORVO_WRITE_KIND
    xml::writeEndTag(out, L"database", level * indent, 1);
}

// Taking the timestamp as a parameter makes the output repeatable for the same delta and options,
// which the overload using the current time cannot offer.
void writeDifferencesDocument(std::wostream& out, unsigned indent, const DatabaseDelta& delta, bool includeTextDetails,
                              const std::wstring& stylesheetHref, const dbi::Timestamp& reportTimestamp)
{
    // XML requires the declaration to be the very first thing in the document, and the stylesheet
    // instruction has to stand before the root element, so this order is fixed.
    xml::writeXmlDeclaration(out, 1, 2);
    if (!stylesheetHref.empty()) {
        xml::writeProcessingInstructionStart(out, L"xml-stylesheet", 0);
        xml::writeAttribute(out, L"type", L"text/xsl");
        xml::writeAttribute(out, L"href", stylesheetHref);
        xml::writeProcessingInstructionEnd(out, 1, 2);
    }
    xml::openStartTag(out, L"database-differences", 0);
    xml::writeAttribute(out, L"report-timestamp", reportTimestamp);
    xml::closeStartTag(out, 1, 1);

    // This element is at level 1, hence a plain indent for its blanks, and the two archives inside
    // it are at level 2.
    xml::writeStartElement(out, L"report-context", indent, 1);
    writeArchiveContext(out, 2, indent, L"working", delta.getWorkingDatabase());
    writeArchiveContext(out, 2, indent, L"reference", delta.getReferenceDatabase());
    xml::writeEndTag(out, L"report-context", indent, 1);

    // The element is written even when the delta carries no options; it is then simply empty.
    xml::writeStartElement(out, L"report-options", indent, 1);
    if (delta.getOptions())
        delta.getOptions()->writeXml(out, 2, indent, includeTextDetails);
    xml::writeEndTag(out, L"report-options", indent, 1);

    // Equivalent databases produce a complete document with context and options but no "database"
    // element, and a reader can recognise equality by that absence.
    if (!delta.isEquivalent())
        delta.writeXml(out, 1, indent, includeTextDetails);
    xml::writeEndTag(out, L"database-differences", 0, 1);
}

void writeDifferencesDocument(std::wostream& out, unsigned indent, const DatabaseDelta& delta, bool includeTextDetails,
                              const std::wstring& stylesheetHref)
{
    writeDifferencesDocument(out, indent, delta, includeTextDetails, stylesheetHref, dbi::Timestamp::now());
}

} // namespace orvo::delta
