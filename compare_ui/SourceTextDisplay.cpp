/*
 * Gathers what the compare window shows for a text or comment node of the navigation tree, and
 * decides how to show it. For source text, ShowSourceText collects names, schemas and texts from
 * the deltas, ShowTextDiffs turns them into a plan of headings, message and display kind, and
 * RenderedTextDiffsPage produces the page from both. For comments, ShowCommentNode finds the two
 * comments and ShowCommentText builds caption and page from such values. The old side of a delta
 * is the working model, the new side the reference. Texts and comparers are held by pointer, so
 * the schema objects and comparers must outlive the results that refer to them.
 */
#include "compare_ui/SourceTextDisplay.h"

#include "app/UiText.h"
#include "compare_ui/HtmlDiffWriter.h"
#include "compare_ui/NavNode.h"
#include "compare_ui/NavTreeBuilder.h"
#include "delta/MatViewDelta.h"
#include "delta/PUDelta.h"
#include "delta/PkgDelta.h"
#include "delta/ProcDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UDTDelta.h"
#include "delta/ViewColDelta.h"
#include "delta/ViewDelta.h"
#include "delta/diff/TextCompare.h"
#include "schema/MatView.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Schema.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"

#include <sstream>
#include <variant>

namespace orvo {

namespace {

// A single string that lives as long as the program, so a SourceTexts may keep its address.
const std::wstring& emptyText()
{
    static const std::wstring empty;
    return empty;
}

// Null both when the node holds another kind of data and when the delta pointer it holds is null.
const delta::Delta* deltaOf(const NavNode& node)
{
    const auto* held = std::get_if<const delta::Delta*>(&node.data());
    return held != nullptr ? *held : nullptr;
}

// Null when the node has no delta or one of another class, as dynamic_cast of a null pointer gives
// null. Callers can therefore test the kind and the presence in one step.
template <class D> const D* deltaAs(const NavNode& node)
{
    return dynamic_cast<const D*>(deltaOf(node));
}

/// The parts of packages and types are not held by a schema themselves: their owner's schema is theirs.
const schema::Schema* unitSchema(const schema::ProgramUnit& unit)
{
    if (const schema::Schema* own = unit.getSchema())
        return own;
    const schema::SchemaObject* owner = nullptr;
    if (const auto* decl = dynamic_cast<const schema::PackageDecl*>(&unit))
        owner = decl->getPackage();
    else if (const auto* body = dynamic_cast<const schema::PackageBody*>(&unit))
        owner = body->getPackage();
    else if (const auto* typeDecl = dynamic_cast<const schema::UDTDecl*>(&unit))
        owner = typeDecl->getType();
    else if (const auto* typeBody = dynamic_cast<const schema::UDTBody*>(&unit))
        owner = typeBody->getType();
    // May still be null, for a part without an owner or a unit of another kind that has no schema;
    // schemaName later turns that into an empty string.
    return owner != nullptr ? owner->getSchema() : nullptr;
}

// A missing side keeps its defaults, a null schema and an empty name. ShowTextDiffs relies on the
// null schema to tell that only one side exists.
template <class Obj> void takeNames(SourceTexts& texts, const Obj* oldObj, const Obj* newObj)
{
    if (oldObj != nullptr) {
        texts.oldSchema = oldObj->getSchema();
        texts.oldName = oldObj->getName();
    }
    if (newObj != nullptr) {
        texts.newSchema = newObj->getSchema();
        texts.newName = newObj->getName();
    }
}

// The text callable must return a reference to a string held by the object, because its address is
// stored and not a copy. A missing side keeps pointing to the shared empty string.
template <class Obj, class Text> void takeTexts(SourceTexts& texts, const Obj* oldObj, const Obj* newObj, Text text)
{
    takeNames(texts, oldObj, newObj);
    if (oldObj != nullptr)
        texts.oldText = &text(*oldObj);
    if (newObj != nullptr)
        texts.newText = &text(*newObj);
}

// Takes both sides or nothing: when either unit is missing, names, schemas and texts all keep
// their defaults. Unlike takeTexts it also records whether each source is wrapped, which decides
// the comparer later.
void takeUnits(SourceTexts& texts, const schema::ProgramUnit* oldUnit, const schema::ProgramUnit* newUnit)
{
    if (oldUnit == nullptr || newUnit == nullptr)
        return;
    texts.oldSchema = unitSchema(*oldUnit);
    texts.newSchema = unitSchema(*newUnit);
    texts.oldName = oldUnit->getName();
    texts.newName = newUnit->getName();
    texts.oldText = &oldUnit->getSource();
    texts.oldWrapped = oldUnit->isWrapped();
    texts.newText = &newUnit->getSource();
    texts.newWrapped = newUnit->isWrapped();
}

/// Specification or body of a package or type, by the node's text.
template <class D> void takeParts(SourceTexts& texts, const D& owner, bool body)
{
    const auto* oldObj = owner.getOld();
    const auto* newObj = owner.getNew();
    if (oldObj == nullptr || newObj == nullptr)
        return;
    // The part itself may be missing on one side even though both owners exist, for example a
    // package with a body in one model only; takeUnits then leaves the texts empty.
    if (body)
        takeUnits(texts, oldObj->getBody(), newObj->getBody());
    else
        takeUnits(texts, oldObj->getDecl(), newObj->getDecl());
}

// The delta is read from the node itself, not from its parent as for views and triggers. Packages
// and types have one delta for both parts, so the node's text decides: "Body" selects the body,
// anything else the specification.
void takeProgramTexts(SourceTexts& texts, const NavNode& node)
{
    const bool body = node.text() == QStringLiteral("Body");
    if (const auto* unit = deltaAs<delta::PUDelta>(node))
        takeUnits(texts, unit->getOld(), unit->getNew());
    else if (const auto* proc = deltaAs<delta::ProcDelta>(node))
        takeUnits(texts, proc->getOld(), proc->getNew());
    else if (const auto* package = deltaAs<delta::PkgDelta>(node))
        takeParts(texts, *package, body);
    else if (const auto* type = deltaAs<delta::UDTDelta>(node))
        takeParts(texts, *type, body);
}

const wchar_t* programPrefix(int image)
{
    switch (image) {
    case niFunction:
        return L"Function ";
    case niProcedure:
        return L"Procedure ";
    case niPackage:
        return L"Package ";
    default:
        return L"UDT";
    }
}

// Without mappings the schema's own name is given. A null schema gives an empty string, so callers
// need no check.
std::wstring schemaName(const schema::Schema* schema, const sql::IdentMap* mappings = nullptr)
{
    return schema != nullptr ? schema->getName(mappings).toString() : std::wstring();
}

// For schema SCOTT and name EMP this gives "SCOTT . EMP".
std::wstring title(const std::wstring& schema, const sql::Identifier& name)
{
    return schema + L" . " + name;
}

bool usesPaneOrBrowser(int method)
{
    return method == cdmRightPane || method == cdmPopUpWindow;
}

/// The browser page or the viewer, as the method says; nothing for an unknown method.
TextDiffsShow textChoice(int method)
{
    if (method == cdmExternalViewer)
        return TextDiffsShow::ExternalViewer;
    return usesPaneOrBrowser(method) ? TextDiffsShow::BrowserPage : TextDiffsShow::Nothing;
}

constexpr wchar_t kWrappedMessage[] = L" --- Wrapped text is considered different to clear text ---\n";
constexpr wchar_t kEqualMessage[] = L" --- No differences detected ---\n";
constexpr wchar_t kExtraMessage[] = L" --- Text object is extra in reference database ---\n";
constexpr wchar_t kAbsentMessage[] = L" --- Text object is absent in reference database ---\n";
constexpr wchar_t kDifferentMessage[] = L" --- Differences detected ---\n";
// Has no line break at the end, unlike the messages above: it is the content of a page of its own,
// written by RenderedTextDiffsPage.
constexpr wchar_t kNoDifferencesFound[] = L" --- No differences detected ---";

} // namespace

// Both texts start at the shared empty string and are never null afterwards, so the functions
// below dereference them unchecked.
SourceTexts::SourceTexts() : oldText(&emptyText()), newText(&emptyText()) {}

// The kind of object is read from the parent's image, as the node only names one of its texts. If
// the parent's delta is not of the class its image suggests, the result keeps its empty defaults
// for views, materialized views and triggers.
SourceTexts ShowSourceText(const NavNode& node)
{
    SourceTexts texts;
    const NavNode* parent = node.parent();
    // A parent without data is not an object with texts, so the result stays empty.
    if (parent == nullptr || std::holds_alternative<std::monostate>(parent->data()))
        return texts;
    switch (parent->image()) {
    case niView:
        if (const auto* view = deltaAs<delta::ViewDelta>(*parent)) {
            // The reference return type must be written out. A lambda with a deduced type would
            // return a copy of the string, and takeTexts could not take its address.
            takeTexts(texts, view->getOld(), view->getNew(),
                      [](const schema::View& obj) -> const std::wstring& { return obj.getSubquery(); });
            texts.caption = L"View query";
        }
        break;
    case niMatView:
        if (const auto* matView = deltaAs<delta::MatViewDelta>(*parent)) {
            takeTexts(texts, matView->getOld(), matView->getNew(),
                      [](const schema::MatView& obj) -> const std::wstring& { return obj.getSubquery(); });
            texts.caption = L"Materialized view query";
        }
        break;
    case niTrigger:
        if (const auto* trigger = deltaAs<delta::TrgDelta>(*parent)) {
            // A trigger has two texts under one delta, told apart only by the node's text, so
            // these strings must match the captions given to the tree nodes.
            if (node.text() == QStringLiteral("Action")) {
                takeTexts(texts, trigger->getOld(), trigger->getNew(),
                          [](const schema::Trigger& obj) -> const std::wstring& { return obj.getBody(); });
                texts.caption = L"Trigger action";
            } else if (node.text() == QStringLiteral("When Clause")) {
                takeTexts(texts, trigger->getOld(), trigger->getNew(),
                          [](const schema::Trigger& obj) -> const std::wstring& { return obj.getWhenCondition(); });
                texts.caption = L"Trigger when clause";
            } else {
                // Any other node under a trigger has no source text, but the names are still
                // wanted for the headings.
                takeNames(texts, trigger->getOld(), trigger->getNew());
            }
        }
        break;
    case niFunction:
    case niProcedure:
    case niPackage:
    case niType:
        takeProgramTexts(texts, node);
        // The prefix is followed directly by the node's text: a "Body" node under a package gives
        // "Package Body". The caption is set even if no texts were found.
        texts.caption = programPrefix(parent->image()) + node.text().toStdWString();
        break;
    default:
        break;
    }
    return texts;
}

// Fills in the comparer, headings and titles first, since they are needed whatever the outcome,
// then picks message and display from the wrapped flags, the state and the method. The plan keeps
// the address of one of the two comparers, so the caller must keep them alive while the plan is in
// use.
TextDiffsPlan ShowTextDiffs(const SourceTexts& texts, NavState state, int method, const diff::TextCompare& comparison,
                            const diff::TextCompare& exact, const sql::IdentMap* mappings)
{
    TextDiffsPlan plan;
    // Only the old side is looked at here; the case where just the new side is wrapped is dealt
    // with below.
    const diff::TextCompare& compare = texts.oldWrapped ? exact : comparison;
    plan.textCompare = &compare;
    plan.ignoreCase = (compare.getOptions() & diff::TextCompare::kIgnoreCase) != 0;
    plan.ignoreBlankLines = (compare.getOptions() & diff::TextCompare::kIgnoreBlankLines) != 0;
    // For example "SCOTT.EMP"; with no schema the result starts with the dot.
    plan.oldExtension = schemaName(texts.oldSchema) + L"." + texts.oldName;
    plan.newExtension = schemaName(texts.newSchema) + L"." + texts.newName;

    // Takes the place of the name of an absent schema, so that JoinNameCaptions gets two
    // identifiers in every case.
    const sql::Identifier none;
    plan.schemaHeading =
        NavTreeBuilder::JoinNameCaptions(texts.oldSchema != nullptr ? texts.oldSchema->getName() : none,
                                         texts.newSchema != nullptr ? texts.newSchema->getName() : none);
    plan.objectHeading = NavTreeBuilder::JoinNameCaptions(texts.oldName, texts.newName);

    if (texts.oldSchema != nullptr && texts.newSchema != nullptr) {
        const std::wstring oldSchema = schemaName(texts.oldSchema);
        // The reference schema's name is taken through the mappings. If TEST is mapped to SCOTT,
        // an object EMP on both sides gets the same title twice, and the second is then left out
        // below.
        const std::wstring newSchema = schemaName(texts.newSchema, mappings);
        plan.firstTitle = title(oldSchema, texts.oldName);
        // An empty second title with both schemas present means that the first title holds for
        // both sides.
        if (newSchema != oldSchema || texts.newName != texts.oldName)
            plan.secondTitle = title(newSchema, texts.newName);
    } else if (texts.oldSchema != nullptr) {
        plan.firstTitle = title(schemaName(texts.oldSchema), texts.oldName);
    } else if (texts.newSchema != nullptr) {
        plan.secondTitle = title(schemaName(texts.newSchema), texts.newName);
    }

    // With two empty texts there is nothing to display beyond the message.
    const bool anyText = !texts.oldText->empty() || !texts.newText->empty();
    // A wrapped and a clear text cannot be matched line by line, so this case comes before the
    // state and overrides it: even an Equivalent node is reported as Different.
    if (texts.oldWrapped != texts.newWrapped) {
        plan.message = TextDiffsMessage{NavState::Different, kWrappedMessage};
        // Needed when only the new side is wrapped, as the choice above then took the ordinary
        // comparer.
        plan.textCompare = &exact;
        if (anyText)
            plan.show = textChoice(method);
        return plan;
    }
    switch (state) {
    case NavState::Equivalent:
        plan.message = TextDiffsMessage{NavState::Equivalent, kEqualMessage};
        if (anyText)
            plan.show = textChoice(method);
        break;
    case NavState::Extra:
        plan.message = TextDiffsMessage{NavState::Extra, kExtraMessage};
        // An extra object exists on the reference side only, so only the new text decides whether
        // there is anything to show.
        if (!texts.newText->empty())
            plan.show = textChoice(method);
        break;
    case NavState::Absent:
        plan.message = TextDiffsMessage{NavState::Absent, kAbsentMessage};
        // The reverse of Extra: the object exists on the working side only, so the old text
        // decides.
        if (!texts.oldText->empty())
            plan.show = textChoice(method);
        break;
    // Differing texts are displayed without testing for empty ones, since a text against an empty
    // one is a difference too. In the pane or browser the rendered page shows the differences
    // itself, so no message is set; the external viewer gets one in its place.
    default:
        if (method == cdmExternalViewer) {
            plan.message = TextDiffsMessage{NavState::Different, kDifferentMessage};
            plan.show = TextDiffsShow::ExternalViewer;
        } else if (usesPaneOrBrowser(method)) {
            plan.show = TextDiffsShow::RenderedPage;
        }
        break;
    }
    return plan;
}

// Needs a plan made by ShowTextDiffs, whose comparer pointer is set on every path, and the same
// texts.
std::string RenderedTextDiffsPage(const TextDiffsPlan& plan, const SourceTexts& texts)
{
    std::string page;
    // False means that no page of differences was produced, which can happen although the node's
    // state led here; a message page is returned instead.
    if (RenderDiffPage(page, *plan.textCompare, *texts.oldText, *texts.newText))
        return page;
    std::ostringstream message;
    WriteMessagePage(message, NavState::Equivalent, kNoDifferencesFound);
    return message.str();
}

// Accepts two shapes of tree: the comment directly under a table or view, or under a column, which
// lies in a folder of a table or view. Any other position, or a delta of the wrong class, gives
// nullopt.
std::optional<CommentSource> ShowCommentNode(const NavNode& node)
{
    const NavNode* owner = node.parent();
    if (owner == nullptr)
        return std::nullopt;
    CommentSource source;
    source.state = node.state();
    const auto parentText = [](const NavNode& of) {
        return of.parent() != nullptr ? of.parent()->text().toStdWString() : std::wstring();
    };
    if (owner->image() == niTable || owner->image() == niView) {
        if (owner->image() == niTable) {
            const auto* table = deltaAs<delta::TableDelta>(*owner);
            if (table == nullptr)
                return std::nullopt;
            source.workingComment = table->getOld()->getComment();
            source.referenceComment = table->getNew()->getComment();
            source.kindWord = L"table";
        } else {
            const auto* view = deltaAs<delta::ViewDelta>(*owner);
            if (view == nullptr)
                return std::nullopt;
            source.workingComment = view->getOld()->getComment();
            source.referenceComment = view->getNew()->getComment();
            source.kindWord = L"view";
        }
        source.kindCode = owner->image();
        // The schema is the node directly above the table or view, so its text serves as the
        // schema's name.
        source.schemaName = parentText(*owner);
        source.objectName = owner->text().toStdWString();
        return source;
    }
    // The owner should now be a column. Going up from the comment, the levels are column, folder,
    // table or view, and schema; a shorter chain cannot be a column's comment.
    const NavNode* folder = owner->parent();
    const NavNode* object = folder != nullptr ? folder->parent() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    // Table and view columns have different delta classes, so the image two levels above the
    // column decides which one to expect.
    if (object->image() == niTable) {
        const auto* column = deltaAs<delta::TableColDelta>(*owner);
        if (column == nullptr)
            return std::nullopt;
        source.workingComment = column->getOld()->getComment();
        source.referenceComment = column->getNew()->getComment();
        source.kindWord = L"table column";
    } else if (object->image() == niView) {
        const auto* column = deltaAs<delta::ViewColDelta>(*owner);
        if (column == nullptr)
            return std::nullopt;
        source.workingComment = column->getOld()->getComment();
        source.referenceComment = column->getNew()->getComment();
        source.kindWord = L"view column";
    } else {
        return std::nullopt;
    }
    // Common to both kinds of column: kindCode no longer tells a table's column from a view's,
    // only kindWord does.
    source.kindCode = niColumn;
    source.columnName = owner->text().toStdWString();
    source.objectName = object->text().toStdWString();
    source.schemaName = parentText(*object);
    return source;
}

// The unnamed int is accepted but plays no part in the result.
CommentTextPage ShowCommentText(const std::wstring& schemaName, const std::wstring& objectName,
                                const std::wstring& referenceComment, const std::wstring& workingComment, int,
                                NavState state, const std::wstring& kindWord, const std::wstring& columnName)
{
    std::wstring caption = L"Comment on " + kindWord;
    // The column name is added only for columns: "Comment on table column ENAME is changed", but
    // "Comment on table is extra".
    if (!columnName.empty())
        caption += L" " + columnName;
    caption += L" is ";
    switch (state) {
    case NavState::Equivalent:
        caption += L"unchanged";
        break;
    case NavState::Extra:
        caption += L"extra";
        break;
    case NavState::Absent:
        caption += L"absent";
        break;
    case NavState::Different:
        caption += L"changed";
        break;
    default:
        break;
    }
    CommentTextPage page;
    page.schemaName = util::toQString(schemaName);
    page.objectName = util::toQString(objectName);
    page.caption = util::toQString(caption);
    switch (state) {
    case NavState::Equivalent:
    // An absent comment exists on the working side only, so that is the text to show; an unchanged
    // one is shown once, also from the working side.
    case NavState::Absent:
        page.page = CommentPageText(state, workingComment);
        break;
    case NavState::Extra:
        page.page = CommentPageText(state, referenceComment);
        break;
    // A changed comment needs both texts, the working one first.
    default:
        page.page = CommentChangePageText(state, workingComment, referenceComment);
        break;
    }
    return page;
}

} // namespace orvo
