// Golden row dumps of the property pages: a fixture comparison, the navigator node at a path, the page built
// with pfShowEquivalentProperties on and off, and the grid written as text.
#pragma once

#include "compare_ui/DetailDispatcher.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace orvo {
class NavNode;
class PropertyGridModel;
} // namespace orvo

namespace orvo::delta {
class DatabaseDelta;
}

namespace orvo::testsupport {
class DeltaFixture;
}

namespace orvo::test {

/// Every object flag; the page runs add or leave out pfShowEquivalentProperties.
inline constexpr int kPageObjectFlags =
    pfShowEquivalentObjects | pfShowExtraObjects | pfShowAbsentObjects | pfShowChangedObjects;
/// Text widths in the page tests: a fixed width per character.
inline constexpr int kPageCharWidth = 6;

struct PageCase {
    /// The case's "#### " name in its family's file of data/pages/.
    std::string name;
    /// The family's file, "simple.txt" ...
    std::string file;
    /// The models of both sides.
    std::function<void(testsupport::DeltaFixture&)> build;
    /// Node captions from the root's children down to the node shown.
    std::vector<std::wstring> path;
    /// The page operation the dispatch gives the node.
    DetailPageOp op;
    bool cloakDbLinkPasswords = true;
    bool showMappingsForGrants = false;
    /// Runs on the node before the page is built (the view's own requests on a delta, say).
    std::function<void(const NavNode&)> prepare = {};
};

/// The case's name only.
void PrintTo(const PageCase& pageCase, std::ostream* out);

/// The grid as text: the heading, the widths, then one line per data row, the code with its words first
/// ("35 (text, changed)"), cells split by " | ".
std::string dumpPropertyGrid(const PropertyGridModel& grid);

/// "== pfShowEquivalentProperties" and the page with that flag, then "== no pfShowEquivalentProperties" and the
/// page without it;
/// a node missing from the navigator, or a page left unchanged, is written as such.
std::string runPageCase(const PageCase& pageCase);

/// The page case's golden text, or a failure naming the case.
void expectPageCaseMatchesGolden(const PageCase& pageCase);

/// The navigator of a comparison with every lazy level built.
std::unique_ptr<NavNode> buildNavTree(const delta::DatabaseDelta& delta, int flags);

/// The navigator node at the path below the root of a tree built with every lazy level; null when missing.
const NavNode* findNode(const NavNode& root, const std::vector<std::wstring>& path);

} // namespace orvo::test
