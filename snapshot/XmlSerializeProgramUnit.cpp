// The writers of text elements, of a program unit's source and of the parts of packages and types.
#include "snapshot/XmlSerialize.h"

#include "foundation/util/Utf16.h"
#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/ProgramUnit.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Streams program text as XML while the unit is walked, without building a tree. writeProgramPart
// opens its element, hands source and dependencies to writers one level deeper, and closes the
// element last. writeSource sets the text directly between its two tags, so that no indentation or
// line break of the layout mixes with the source.
void XmlSerialize::writeTextElement(xml::Utf8XmlWriter& out, unsigned depth, const char* tag, const std::wstring& text)
{
    writeTextContent(out, indentation(depth), tag, text, 1);
}

void XmlSerialize::writeSource(xml::Utf8XmlWriter& out, unsigned depth, const ProgramUnit& unit)
{
    const std::wstring& text = unit.getSource();
    // The length counts UTF-16 units, so a character beyond U+FFFF adds two even where wchar_t is
    // 32 bits wide. A length equal to the threshold writes no attribute.
    const std::size_t length = util::utf16Length(text);
    openTag(out, depth, "source");
    const bool withLength = length > kTextLengthThreshold;
    if (withLength)
        xml::writeAttribute(out, "length", static_cast<unsigned>(length));
    writeWhenTrue(out, "wrapped", unit.isWrapped());
    xml::closeStartTag(out, withLength || unit.isWrapped() ? 1 : 0, 0);
    xml::writeText(out, text);
    xml::writeEndTag(out, "source", 0, 1);
}

void XmlSerialize::writeProgramPart(xml::Utf8XmlWriter& out, unsigned depth, const char* tag, const ProgramUnit& part)
{
    openTag(out, depth, tag);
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

} // namespace orvo::schema
