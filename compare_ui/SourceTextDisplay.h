// The two texts of a text or comment node of the differences view and how their page is shown, without widgets.
#pragma once

#include "foundation/sql/Identifier.h"

#include <QString>

#include <optional>
#include <string>

namespace diff {
class TextCompare;
}

namespace orvo::schema {
class Schema;
}

namespace orvo {

class NavNode;

/// Values of DeltaView/CodeDiffsDisplayMethod.
enum CodeDiffsDisplayMethod : int {
    cdmRightPane = 0,
    cdmPopUpWindow = 1,
    cdmExternalViewer = 2,
};

/// The two versions of a text, their names and the page's caption.
struct SourceTexts {
    const schema::Schema* oldSchema = nullptr;
    const schema::Schema* newSchema = nullptr;
    sql::Identifier oldName;
    sql::Identifier newName;
    std::wstring caption;
    /// Never null: a text the node does not provide is one shared empty string.
    const std::wstring* oldText;
    bool oldWrapped = false;
    const std::wstring* newText;
    bool newWrapped = false;

    SourceTexts();
};

/// The texts of a text node, found from its parent's image and data and its own text and data.
SourceTexts ShowSourceText(const NavNode& node);

/// What the text page does after its message page.
enum class TextDiffsShow {
    Nothing,
    /// ShowDiffsInBrowser, which opens a page only when the compare finds a difference.
    BrowserPage,
    ExternalViewer,
    /// The rendered difference page in the pane, or the no-differences message.
    RenderedPage,
};

struct TextDiffsMessage {
    NavState stateClass;
    std::wstring text;
};

struct TextDiffsPlan {
    /// The compare of the browser and the rendered page.
    const diff::TextCompare* textCompare = nullptr;
    QString schemaHeading;
    QString objectHeading;
    std::wstring firstTitle;
    std::wstring secondTitle;
    std::optional<TextDiffsMessage> message;
    TextDiffsShow show = TextDiffsShow::Nothing;
    /// The viewer's switches: case and blank lines by the compare's bits, spans of blanks always ignored.
    bool ignoreCase = false;
    bool ignoreBlankLines = false;
    int spacesMode = 1;
    std::wstring oldExtension;
    std::wstring newExtension;
};

/// The text page of a node in `state` (equivalent, extra, absent or different) under the display method.
/// `comparison` is the comparison's text compare, `exact` the one without options used for a wrapped working
/// text; `mappings` (reference to working schema, may be null) names the second browser title.
TextDiffsPlan ShowTextDiffs(const SourceTexts& texts, NavState state, int method, const diff::TextCompare& comparison,
                            const diff::TextCompare& exact, const sql::IdentMap* mappings);

/// The UTF-8 page of a rendered plan: the difference page, or the no-differences message page (no line feed) when
/// the compare finds no difference.
std::string RenderedTextDiffsPage(const TextDiffsPlan& plan, const SourceTexts& texts);

/// What a comment node stands for, as ShowCommentText takes it.
struct CommentSource {
    std::wstring schemaName;
    std::wstring objectName;
    std::wstring referenceComment;
    std::wstring workingComment;
    /// 13 table, 14 view, 22 column.
    int kindCode = 0;
    NavState state = NavState::None;
    std::wstring kindWord;
    /// Empty for the comment of a table or view.
    std::wstring columnName;
};

/// The comment of a table, a view or a column of either; nothing for another shape or an owner without data.
std::optional<CommentSource> ShowCommentNode(const NavNode& node);

struct CommentTextPage {
    QString schemaName;
    QString objectName;
    /// "Comment on <kind>[ <column>] is <state word>".
    QString caption;
    /// The HTML of the comment page.
    std::wstring page;
};

CommentTextPage ShowCommentText(const std::wstring& schemaName, const std::wstring& objectName,
                                const std::wstring& referenceComment, const std::wstring& workingComment, int kindCode,
                                NavState state, const std::wstring& kindWord, const std::wstring& columnName);

} // namespace orvo
