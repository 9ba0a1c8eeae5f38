// The dialect-neutral view statements and view comments.
#include "ddl/DdlGen_Base.h"

#include "schema/View.h"
#include "schema/ViewColumn.h"

#include <ostream>
#include <stdexcept>
#include <string>

namespace orvo::schema {

// Both checks return before the first keyword goes out, so an unsafe name or query text leaves a
// warning in place of the statement and not half a view.
void DdlGen_Base::writeCreateView(std::wostream& out, const View& view, bool orReplace, bool force)
{
    const sql::Identifier& owner = view.getSchemaName(nullptr);
    if (const sql::Identifier* refused = findUnsafeObjectName(view)) {
        writeUnsafeNameWarning(out, L"View", owner, view.getName(), *refused);
        return;
    }
    if (!isScriptSafeText(view.getSubquery())) {
        writeUnsafeTextWarning(out, L"View", owner, view.getName());
        return;
    }

    // A negative value means one-line output. It is tested again ahead of the query: with 0 or
    // more the query starts on a new line, with -1 it follows "as" after one space.
    const int indent = workingIndent();
    writeKeywordLiteral(out, L"Create");
    if (orReplace)
        writeKeywordLiteral(out, L" or replace");
    if (force)
        writeKeywordLiteral(out, L" force");
    writeKeywordLiteral(out, L" view ");
    writeQualifiedName(out, owner, view.getName());
    if (view.getColumnCount() > 0) {
        writeNewLineIndent(out, indent);
        out << L"( ";
        writeColumnNameList(out, view.getColumns(), 4, 1, 0);
        out << L" )";
    }
    writeKeywordLiteral(out, L" as");
    out << (indent >= 0 ? L'\n' : L' ');
    writeEndOfLine(out, view.getSubquery());
    writeBlockEnd(out);
}

void DdlGen_Base::writeDropView(std::wostream& out, const View& view)
{
    writeDropStatement(out, L"view", view.getSchemaName(nullptr), view.getName(), nullptr);
}

void DdlGen_Base::renameView(std::wostream& out, const sql::Identifier& owner, const sql::Identifier& oldName,
                             const sql::Identifier& newName)
{
    // The rename statement takes two bare names and no owner, so it can only act on the current
    // schema. A different owner is refused before anything is written.
    if (owner != currentSchema_)
        throw std::logic_error("DdlGen_Base::renameView(): owner does not match current schema!");
    requireSafeNames("DdlGen_Base::renameView", {&oldName, &newName});
    writeRenameStatement(out, oldName, newName);
}

void DdlGen_Base::writeCompileView(std::wostream& out, const View& view)
{
    writeCompileStatement(out, L"view", view.getSchemaName(nullptr), view.getName());
}

// The result tells whether the view has a comment, not whether one was written: a forced call with
// an empty comment writes the statement and returns false, while unsafe text draws a warning and
// still returns true.
bool DdlGen_Base::writeViewComment(std::wostream& out, const View& view, bool force)
{
    const std::wstring& comment = view.getComment();
    if (force || !comment.empty()) {
        const sql::Identifier& owner = view.getSchemaName(nullptr);
        // Names are tested only once there is something to write, so an uncommented view passes
        // through untested unless force is set. Bad names are refused outright here, while unsafe
        // comment text costs just the one statement.
        requireSafeNames("DdlGen_Base::writeViewComment", {&owner, &view.getName()});
        if (isScriptSafeText(comment))
            writeCommentOnTable(out, owner, view.getName(), comment);
        else
            writeUnsafeTextWarning(out, L"Comment on view", owner, view.getName());
    }
    return !comment.empty();
}

// The position must belong to an existing column, because its comment is read at once, even if
// nothing is written.
bool DdlGen_Base::writeViewColumnComment(std::wostream& out, const View& view, unsigned position, bool force)
{
    const ViewColumn* column = view.getColumn(position);
    const std::wstring& comment = column->getComment();
    if (force || !comment.empty()) {
        const sql::Identifier& owner = view.getSchemaName(nullptr);
        requireSafeNames("DdlGen_Base::writeViewColumnComment", {&owner, &view.getName(), &column->getName()});
        if (isScriptSafeText(comment))
            writeCommentOnColumn(out, owner, view.getName(), column->getName(), comment);
        else
            writeUnsafeTextWarning(out, L"Comment on view column", owner, view.getName());
    }
    return !comment.empty();
}

} // namespace orvo::schema
