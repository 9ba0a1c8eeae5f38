// The writer of sequences.
#include "snapshot/XmlSerialize.h"

#include "dbi/Number.h"
#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/Sequence.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Writes a sequence as a single element whose settings are attributes. Children exist only for
// dependencies, grants and the DDL text, so the method first finds out whether there are any and
// then either closes the tag at once or goes on to the children.
void XmlSerialize::writeSequence(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                 const Sequence& sequence, const std::wstring* ddl)
{
    // This must cover each child written below. If one were left out, the tag would already be
    // closed as empty when that child is due. A non-null ddl counts even if its string is empty.
    const bool nested = !sequence.getDependencies().empty() || grantsToWrite(options, sequence.getGrants()) || ddl;
    openTag(out, depth, "sequence");
    writeObjectName(out, options, sequence);
    xml::writeAttribute(out, "min", sequence.getMinValue());
    xml::writeAttribute(out, "max", sequence.getMaxValue());
    xml::writeAttribute(out, "increment", sequence.getIncrement());
    xml::writeAttribute(out, "start-with", sequence.getStartWith());
    writeWhenTrue(out, "cycle", sequence.isCycle());
    writeWhenTrue(out, "order", sequence.isOrder());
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

} // namespace orvo::schema
