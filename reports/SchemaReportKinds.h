// The object kinds of the schema report, in the order in which they are reported.
#pragma once

#include "ddl/DdlObjectPasses.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace orvo::schema {
class DdlGenerator;
class ObjectCounter;
class Schema;
class SchemaObject;
} // namespace orvo::schema

namespace orvo {

using ReportObjects = std::vector<const schema::SchemaObject*>;

struct SchemaReportKind {
    const wchar_t* listElement;
    const wchar_t* entryElement;
    /// The stylesheet of the object pages; null for a kind reported in its summary only (synonyms).
    const wchar_t* stylesheet;
    /// The stylesheet of the kind summary; null for "object_summary.xsl".
    const wchar_t* summaryStylesheet;
    const wchar_t* prefix;
    /// The progress weight of one object.
    unsigned weight;
    /// The kind's objects of the whole database that the progress counts for the content set.
    std::uint64_t (*counted)(const schema::ObjectCounter& counter, std::uint32_t contentSet);
    /// The content bits that select the kind, for the schema PUBLIC and for the others; any one suffices.
    std::uint32_t publicSchemaBits;
    std::uint32_t otherSchemaBits;
    /// Reported whatever the content set holds.
    bool always;
    /// The kind summary is also saved as XML.
    bool savesSummaryXml;
    /// The schema's objects of the kind, in collection order.
    ReportObjects (*objects)(const schema::Schema& schema);
    /// Whether the content set reports the object; null when every object of a selected kind is.
    bool (*reports)(const schema::SchemaObject& object, std::uint32_t contentSet);
    /// The snapshot writer of one object; the DDL text may be null.
    void (*writeObject)(std::wostream& out, unsigned depth, std::uint32_t contentSet,
                        const schema::SchemaObject& object, const std::wstring* ddl);
    /// The DDL passes of one object; null for a kind whose documents carry no DDL.
    void (*writeDdl)(std::wostream& out, schema::DdlGenerator& generator, const schema::SchemaObject& object,
                     schema::DdlContentMask mask, schema::SchemaSwitchCallback callback, void* context);

    bool isSelected(std::uint32_t contentSet, bool publicSchema) const
    {
        return always || (contentSet & (publicSchema ? publicSchemaBits : otherSchemaBits)) != 0;
    }
};

std::span<const SchemaReportKind> schemaReportKinds();

} // namespace orvo
