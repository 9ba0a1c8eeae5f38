/*
 * Turns a page case into text and compares it with a stored golden. A fixture builds and compares
 * two models, the navigator tree is built from the delta, the node at the case's path is looked
 * up, and PropertyPageBuilder fills a grid that is then dumped line by line. This happens twice
 * over one delta, with equal properties shown and hidden, and each run has its own tree and grid.
 * Outcomes without a filled page become short fixed texts, so a golden can record them too.
 */
#include "PropertyPageHarness.h"

#include "compare_ui/NavNode.h"
#include "compare_ui/NavTreeBuilder.h"
#include "compare_ui/PropertyGridModel.h"
#include "compare_ui/PropertyPageBuilder.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/CaseTable.h"
#include "testsupport/DeltaFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvo::test {

namespace {

std::string utf8(const std::wstring& text)
{
    return transcode::toUtf8Lenient(text);
}

} // namespace

// Works from the top down, since a folder has to exist before it can be expanded. A root without
// the children mark is returned alone.
std::unique_ptr<NavNode> buildNavTree(const delta::DatabaseDelta& delta, int flags)
{
    const NavTreeBuilder builder(&delta, flags);
    std::unique_ptr<NavNode> root = builder.BuildRootNode();
    if (!root->hasChildrenMark())
        return root;
    builder.AddKindFolders(*root);
    // Visits the root's direct children only; folders without the children mark have nothing to
    // load and are skipped.
    for (std::size_t at = 0; at < root->childCount(); ++at)
        if (root->child(at).hasChildrenMark())
            builder.ExpandKindFolder(root->child(at));
    return root;
}

namespace {

std::string runOnce(const PageCase& pageCase, const delta::DatabaseDelta& delta, int flags)
{
    // The node found below points into this tree, so the tree must stay alive until the page is
    // built.
    const std::unique_ptr<NavNode> root = buildNavTree(delta, flags);
    const NavNode* node = findNode(*root, pageCase.path);
    if (node == nullptr)
        return "no node\n";
    // The function is optional, and calling an empty std::function would throw.
    if (pageCase.prepare)
        pageCase.prepare(*node);
    PropertyGridModel grid([](const std::wstring& text) { return static_cast<int>(text.size()) * kPageCharWidth; });
    PropertyPageContext context;
    // Taken from the delta so that the page works with the same options as the comparison.
    context.options = delta.getOptions();
    context.presentationFlags = flags;
    // The two settings are copied into locals so that the callbacks hold plain values and no
    // reference to the case.
    const bool cloak = pageCase.cloakDbLinkPasswords;
    const bool mappings = pageCase.showMappingsForGrants;
    context.cloakDbLinkPasswords = [cloak] { return cloak; };
    context.showMappingsForGrants = [mappings] { return mappings; };
    PropertyPageBuilder builder(grid, std::move(context));
    // Only Filled goes on to the dump; the other results return at once, and the grid's contents
    // are not looked at.
    switch (builder.BuildPage(pageCase.op, *node)) {
    case PageFill::NotBuilt:
        return "not built\n";
    case PageFill::Unchanged:
        return "unchanged\n";
    case PageFill::Hidden:
        return "hidden\n";
    case PageFill::Filled:
        break;
    }
    return dumpPropertyGrid(grid);
}

/// The words of a row code for a reader of the goldens: the state and, in the property layout, the value kind
/// and the side drawn in italics.
std::string codeWords(int code, PropertyGridLayout layout)
{
    // The order matters: states are indexed by the low bits of the code, kinds by the kind bits
    // divided by pvkNumber.
    static const char* const kStates[] = {"equal", "extra", "absent", "changed"};
    static const char* const kKinds[] = {"boolean", "number", "text", "marked"};
    const int state = code & 15;
    // The low four bits can hold up to 15 but the table has four entries, so larger states are
    // written as numbers and never index past its end.
    std::string words = state < 4 ? kStates[state] : "state " + std::to_string(state);
    if (layout != PropertyGridLayout::Property)
        return "(" + words + ")";
    // For 35 the low bits give 3, "changed", and the kind part 32 gives index 2, "text", so the
    // result is "(text, changed)".
    words = kKinds[(code & pvkMarkedText) / pvkNumber] + (", " + words);
    if ((code & kNewValueItalic) != 0)
        words += ", new italic";
    if ((code & kOldValueItalic) != 0)
        words += ", old italic";
    return "(" + words + ")";
}

} // namespace

void PrintTo(const PageCase& pageCase, std::ostream* out)
{
    *out << pageCase.name;
}

const NavNode* findNode(const NavNode& root, const std::vector<std::wstring>& path)
{
    // An empty path therefore returns the root itself.
    const NavNode* node = &root;
    for (const std::wstring& caption : path) {
        const NavNode* next = nullptr;
        const QString text = QString::fromStdWString(caption);
        // The search stops at the first match, so among siblings with the same caption the earlier
        // one wins.
        for (std::size_t at = 0; at < node->childCount() && next == nullptr; ++at)
            if (node->child(at).text() == text)
                next = &node->child(at);
        if (next == nullptr)
            return nullptr;
        node = next;
    }
    return node;
}

// The goldens hold this exact text, so a change of wording, spacing or order here alters all of
// them.
std::string dumpPropertyGrid(const PropertyGridModel& grid)
{
    std::string out;
    out += "heading: " + utf8(grid.getSchemaName()) + " | " + utf8(grid.getObjectName()) + " | " +
           utf8(grid.getCaption()) + " | " + std::to_string(grid.getImageIndex()) + "\n";
    switch (grid.getLayout()) {
    case PropertyGridLayout::Property:
        out += "layout: property\n";
        break;
    case PropertyGridLayout::Grant:
        out += "layout: grant\n";
        break;
    case PropertyGridLayout::None:
        out += "layout: none\n";
        break;
    }
    out += "widths:";
    for (const int width : grid.columnWidths())
        out += " " + std::to_string(width);
    out += "\n";
    for (const PropertyGridRow& row : grid.rows()) {
        out += std::to_string(row.code) + " " + codeWords(row.code, grid.getLayout());
        // Separators are written for empty cells too, so a blank row still shows how many cells it
        // has and its line ends in a space.
        for (std::size_t cell = 0; cell < row.cells.size(); ++cell)
            out += (cell == 0 ? " " : " | ") + utf8(row.cells[cell]);
        out += "\n";
    }
    return out;
}

std::string runPageCase(const PageCase& pageCase)
{
    // Must outlive both runs: the delta is used through a plain pointer obtained from this fixture
    // and is not deleted here.
    testsupport::DeltaFixture fixture;
    pageCase.build(fixture);
    const delta::DatabaseDelta* delta = fixture.compare();
    if (delta == nullptr)
        return "no differences\n";
    // The order of the text is fixed, but the language leaves open which runOnce call happens
    // first, so neither run may rely on the other, for instance through what a prepare function
    // does to the shared delta.
    return "== pfShowEquivalentProperties\n" +
           runOnce(pageCase, *delta, kPageObjectFlags | pfShowEquivalentProperties) +
           "== no pfShowEquivalentProperties\n" + runOnce(pageCase, *delta, kPageObjectFlags);
}

void expectPageCaseMatchesGolden(const PageCase& pageCase)
{
    const std::string dump = runPageCase(pageCase);
    const auto goldens = testsupport::readCaseTable("pages/" + pageCase.file);
    const auto golden = goldens.find(pageCase.name);
    // The assertion leaves this function before the end iterator is dereferenced, but the calling
    // test carries on. The message includes the whole dump, which shows what a golden for the new
    // case would contain.
    ASSERT_NE(golden, goldens.end()) << "no golden for " << pageCase.name << ":\n" << dump;
    EXPECT_EQ(dump, golden->second);
}

} // namespace orvo::test
