/*
 * Keeps the renames of sequences, tables and columns in maps keyed by the new name, answers
 * lookups from new to old name and writes everything as XML. Each map is created by the first
 * rename of its kind, so a null map means that none was added, and the lookups and the writer
 * accept that. Names are checked on the way in, before a map is touched. The XML is laid out to
 * suit the element handlers that read it back, including which name comes first.
 */
#include "delta/SchemaObjectRenames.h"

#include "foundation/sql/IdentifierText.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/xml/XmlWriter.h"

#include <stdexcept>
#include <string>

namespace orvo::delta {
namespace {

// Renamed names end up in RENAME and CREATE statements of the synchronisation script.
void checkName(const sql::Identifier& name)
{
    // The lenient conversion is for the message only; the name itself is not altered.
    if (!sql::isValidIdentifierText(name))
        throw std::invalid_argument("invalid name \"" + transcode::toUtf8Lenient(name.toString()) +
                                    "\": a name may not hold a double quote or a control character");
}

void checkName(const sql::QualifiedName& name)
{
    // Schema and name are checked separately, so the exception quotes just the part that failed.
    checkName(name.getSchema());
    checkName(name.getName());
}

void addRename(std::unique_ptr<QualifiedNameMap>& map, const sql::QualifiedName& oldName,
               const sql::QualifiedName& newName)
{
    // Both checks come before the map is created or changed, so a refused name leaves the renames
    // as they were.
    checkName(oldName);
    checkName(newName);
    if (!map)
        map = std::make_unique<QualifiedNameMap>();
    (*map)[newName] = oldName;
}

// Looks up the rename first and maps the schema of the result second; the order matters because
// the map is keyed by unmapped names. With A.NEW recorded as renamed from B.OLD and a mapping of B
// to C, A.NEW gives C.OLD. A name without a rename still has its schema mapped, and a schema
// missing from the mapping stays as it is.
sql::QualifiedName renamed(const QualifiedNameMap* map, const sql::QualifiedName& name, const IdentMap* schemaMapping)
{
    sql::QualifiedName result = name;
    if (map) {
        const auto found = map->find(name);
        if (found != map->end())
            result = found->second;
    }
    if (schemaMapping) {
        const auto mapped = schemaMapping->find(result.getSchema());
        if (mapped != schemaMapping->end())
            result = sql::QualifiedName(mapped->second, result.getName());
    }
    return result;
}

void writeObject(std::wostream& out, const wchar_t* tag, const sql::QualifiedName& name, unsigned blanks)
{
    // The schema is written even when empty, so that readers requiring it accept the file.
    xml::openStartTag(out, tag, blanks);
    xml::writeAttribute(out, L"schema", name.getSchema());
    xml::writeAttribute(out, L"name", name.getName());
    xml::closeEmptyTag(out, 1, 1);
}

void writeRenameObjects(std::wostream& out, const QualifiedNameMap* map, const wchar_t* type, unsigned level,
                        unsigned indent)
{
    if (!map)
        return;
    // The map is sorted by new name, so the output order does not depend on the order in which
    // renames were added.
    for (const auto& [newName, oldName] : *map) {
        xml::openStartTag(out, L"rename-object", level * indent);
        xml::writeAttribute(out, L"type", type);
        xml::closeStartTag(out, 1, 1);
        // The new name must precede the old one: FromElt takes a missing schema from the new name
        // already read.
        writeObject(out, L"object", newName, (level + 1) * indent);
        xml::openStartTag(out, L"from", (level + 1) * indent);
        // The schema is left out only when both sides share it. HR.EMP renamed to HR.STAFF needs
        // just the name EMP here, while OLD.EMP renamed to HR.STAFF must carry OLD, or it would be
        // read back as HR.EMP.
        if (oldName.getSchema() != newName.getSchema())
            xml::writeAttribute(out, L"schema", oldName.getSchema());
        xml::writeAttribute(out, L"name", oldName.getName());
        xml::closeEmptyTag(out, 1, 1);
        xml::writeEndTag(out, L"rename-object", level * indent, 1);
    }
}

} // namespace

SchemaObjectRenames::SchemaObjectRenames() = default;

// The maps are owned through unique_ptr, so they have to be duplicated one by one. Later changes
// to either object do not reach the other.
SchemaObjectRenames::SchemaObjectRenames(const SchemaObjectRenames& other)
    : sequences_(other.sequences_ ? std::make_unique<QualifiedNameMap>(*other.sequences_) : nullptr),
      tables_(other.tables_ ? std::make_unique<QualifiedNameMap>(*other.tables_) : nullptr),
      columns_(other.columns_ ? std::make_unique<ColumnRenamesMap>(*other.columns_) : nullptr)
{
}

SchemaObjectRenames::~SchemaObjectRenames()
{
    clear();
}

// Pointers obtained earlier from the getters or from getRenamedColumns dangle after this, and the
// getters return null again.
void SchemaObjectRenames::clear() noexcept
{
    sequences_.reset();
    tables_.reset();
    columns_.reset();
}

void SchemaObjectRenames::addSequenceRename(const sql::QualifiedName& oldName, const sql::QualifiedName& newName)
{
    addRename(sequences_, oldName, newName);
}

void SchemaObjectRenames::addTableRename(const sql::QualifiedName& oldName, const sql::QualifiedName& newName)
{
    addRename(tables_, oldName, newName);
}

void SchemaObjectRenames::addColumnRename(const sql::QualifiedName& table, const sql::Identifier& oldName,
                                          const sql::Identifier& newName)
{
    // All three names are checked before anything is inserted, so a refusal cannot leave a table
    // entry without columns.
    checkName(table);
    checkName(oldName);
    checkName(newName);
    if (!columns_)
        columns_ = std::make_unique<ColumnRenamesMap>();
    (*columns_)[table][newName] = oldName;
}

sql::QualifiedName SchemaObjectRenames::getRenamedSequence(const sql::QualifiedName& name,
                                                           const IdentMap* schemaMapping) const
{
    return renamed(sequences_.get(), name, schemaMapping);
}

sql::QualifiedName SchemaObjectRenames::getRenamedTable(const sql::QualifiedName& name,
                                                        const IdentMap* schemaMapping) const
{
    return renamed(tables_.get(), name, schemaMapping);
}

// The pointer refers into this object's own map and is valid until clear() or destruction.
const IdentMap* SchemaObjectRenames::getRenamedColumns(const sql::QualifiedName& table) const
{
    if (!columns_)
        return nullptr;
    const auto found = columns_->find(table);
    return found == columns_->end() ? nullptr : &found->second;
}

bool SchemaObjectRenames::isEmpty() const noexcept
{
    // A map that exists but holds nothing counts as empty too. For columns, looking at the outer
    // map is enough, because addColumnRename fills a table's inner map as it creates the entry.
    return (!sequences_ || sequences_->empty()) && (!tables_ || tables_->empty()) && (!columns_ || columns_->empty());
}

void SchemaObjectRenames::writeXml(std::wostream& out, unsigned level, unsigned indent) const
{
    if (level == 0) {
        xml::openStartTag(out, L"renames", 0);
        xml::writeAttribute(out, L"version", std::to_wstring(kFormatMajor) + L"." + std::to_wstring(kFormatMinor));
        xml::closeStartTag(out, 1, 1);
    } else {
        // Below the top level the element has no attribute, so its start tag takes no blank.
        xml::writeStartElement(out, L"renames", level * indent, 1);
    }

    // Blanks are level times indent: at level 0 with an indent of 2, the renames element has 0,
    // its children 2 and their children 4.
    const unsigned child = level + 1;
    writeRenameObjects(out, sequences_.get(), L"SEQUENCE", child, indent);
    writeRenameObjects(out, tables_.get(), L"TABLE", child, indent);
    if (columns_) {
        for (const auto& [table, columns] : *columns_) {
            xml::writeStartElement(out, L"rename-columns", child * indent, 1);
            writeObject(out, L"object", table, (child + 1) * indent);
            // The inner map runs from new to old column name, so the key is the name attribute and
            // the value the from attribute.
            for (const auto& [newName, oldName] : columns) {
                xml::openStartTag(out, L"column", (child + 1) * indent);
                xml::writeAttribute(out, L"name", newName);
                xml::writeAttribute(out, L"from", oldName);
                xml::closeEmptyTag(out, 1, 1);
            }
            xml::writeEndTag(out, L"rename-columns", child * indent, 1);
        }
    }
    xml::writeEndTag(out, L"renames", level * indent, 1);
}

void SchemaObjectRenames::saveToFile(std::wostream& out, unsigned indent, const wchar_t* stylesheetHref) const
{
    xml::writeXmlDeclaration(out, 1, 2);
    if (stylesheetHref) {
        xml::writeProcessingInstructionStart(out, L"xml-stylesheet", 0);
        xml::writeAttribute(out, L"type", L"text/xsl");
        xml::writeAttribute(out, L"href", stylesheetHref);
        xml::writeProcessingInstructionEnd(out, 1, 2);
    }
    // Level 0 makes writeXml add the version attribute that RenamesElt checks on reading.
    writeXml(out, 0, indent);
}

} // namespace orvo::delta
