// The writer of views.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/ColumnList.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

void XmlSerialize::writeView(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const View& view,
                             const std::wstring* ddl)
{
    openTag(out, depth, "view");
    writeObjectName(out, options, view);
    // Must come before closeTag, since attributes can only stand inside the start tag.
    writeWhenFalse(out, "valid", view.isValid());
    closeTag(out);
    const unsigned inner = depth + 1;
    const sql::Identifier& schema = view.getSchemaName();
    if (!view.getComment().empty())
        writeTextElement(out, inner, "comment", view.getComment());
    const ColumnList& columns = view.getColumns();
    // The count comes from the column list but each column from the view itself. Ids start at 1,
    // and a null column in that range would be dereferenced.
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id)
        writeViewColumn(out, inner, options, *view.getColumn(id), schema);
    // Written unconditionally, whereas an empty comment gets no element.
    writeTextElement(out, inner, "subquery", view.getSubquery());
    writeDependencies(out, inner, view.getDependencies(), schema);
    writeGrants(out, inner, options, view.getGrants());
    // Column grants go out only in the report form, after the grants on the view as a whole.
    if (options & kReportForm)
        writeColumnGrants(out, inner, options, columns);
    writeObjectEnd(out, depth, "view", ddl);
}

} // namespace orvo::schema
