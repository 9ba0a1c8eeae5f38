// The rows of the differences view's summary page and the heading of its objects list, without widgets.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace orvo::delta {
class DatabaseDelta;
}

namespace orvo {

class NavNode;

/// A kind folder's code (its navigator image), the object type code of its kind and its caption.
struct SummaryKind {
    int kindCode;
    int objectType;
    const char16_t* caption;
};

inline constexpr SummaryKind kSummaryKinds[14] = {
    {7, 34, u"Directories"}, {8, 35, u"Libraries"},        {9, 32, u"Database Links"},
    {10, 4, u"Synonyms"},    {11, 5, u"Sequences"},        {12, 6, u"Clusters"},
    {13, 8, u"Tables"},      {14, 14, u"Views"},           {15, 16, u"Materialized Views"},
    {16, 22, u"Functions"},  {17, 21, u"Procedures"},      {18, 23, u"Packages"},
    {19, 26, u"Types"},      {20, 19, u"Schema Triggers"},
};

/// The kind image of an object type code, 0 for any other code.
int kindImageOfObjectType(int objectType) noexcept;
/// The object type code of a kind code 7 to 20, 0 for any other code.
int objectTypeOfKind(int kindCode) noexcept;

/// One row of the summary grid: "%03d" image and name, then the six counts.
using SummaryRow = std::array<QString, 7>;

struct ObjectSummaryPage {
    /// "Database Summary" or "<folder> Summary".
    QString caption;
    /// "Object Type" or "Schema".
    QString firstHeader;
    /// Data rows; the first is the reset row (empty name, zeros) when nothing was reported.
    std::vector<SummaryRow> rows;
};

/// The summary of the root or of a kind folder; nothing without a delta or node, or for another node.
std::optional<ObjectSummaryPage> ShowObjectSummary(const delta::DatabaseDelta* delta, const NavNode* node);

/// The objects the captures left out, one line each after a heading, which the comparison did not compare;
/// empty when none.
QString leftOutSummary(const delta::DatabaseDelta* delta);

/// A data row is blue when one of its changed, extra and absent counts is not "0".
bool isSummaryRowChanged(const SummaryRow& row);
/// The name a summary row stands for: its first text without the three digits.
QString summaryRowName(const QString& firstCell);
/// The ilDbObjects image of a first cell's digits; -1 when there are none.
int summaryRowImage(const QString& firstCell);

/// The heading of the objects list; its rows are the node's children, read when drawn.
struct ObjectsListPage {
    const NavNode* node = nullptr;
    QString schemaName;
    QString objectName;
    QString caption;
    /// False for a schema node: the name label is hidden.
    bool showObjectName = false;
    /// The child count, at least one row.
    int rowCount() const;
};

std::optional<ObjectsListPage> ShowObjectsList(const NavNode* node);

} // namespace orvo
