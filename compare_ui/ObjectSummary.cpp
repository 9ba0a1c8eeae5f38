/*
 * Turns a delta and a navigator node into plain page data: a table of counts for the root or a
 * kind folder, a list page for a folder or schema node, and a text on objects left out of the
 * comparison. ShowObjectSummary starts a page with one zero row and lets the delta report its
 * totals to onKind or onSchema, which add rows to the page passed as context. The first cell of a
 * reported row holds an image number and a name, which summaryRowImage and summaryRowName take
 * apart again.
 */
#include "compare_ui/ObjectSummary.h"

#include "app/UiText.h"
#include "compare_ui/NavNode.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/LeftOutNames.h"
#include "schema/Database.h"

#include <variant>

namespace orvo {

namespace {

const QString kSummaryJoin = QStringLiteral("  <==>  ");

QString firstCell(int image, const QString& name)
{
    // Image 7 with the name Tables gives "007Tables". The readers cut after three characters, so
    // the number must not exceed 999.
    return QString::asprintf("%03d", image) + name;
}

void addRow(ObjectSummaryPage& page, const QString& first, std::uint32_t working, std::uint32_t reference,
            std::uint32_t equivalent, std::uint32_t notEqual, std::uint32_t extra, std::uint32_t absent)
{
    // The positions matter: isSummaryRowChanged reads cells 4, 5 and 6 as not equal, extra and
    // absent.
    SummaryRow row{first,
                   QString::number(working),
                   QString::number(reference),
                   QString::number(equivalent),
                   QString::number(notEqual),
                   QString::number(extra),
                   QString::number(absent)};
    // The first reported row overwrites the zero row, known by its empty first cell, and later
    // ones are appended. The page must already hold a row, since rows[0] is read without asking
    // whether it exists.
    if (page.rows.size() < 2 && page.rows[0][0].isEmpty())
        page.rows[0] = std::move(row);
    else
        page.rows.push_back(std::move(row));
}

void onKind(void* context, int objectType, std::uint32_t working, std::uint32_t reference, std::uint32_t equivalent,
            std::uint32_t notEqual, std::uint32_t extra, std::uint32_t absent)
{
    // A kind with no objects on either side gets no row; onSchema has no such test and adds a row
    // for each schema reported.
    if (working == 0 && reference == 0)
        return;
    // A type not found in kSummaryKinds still gets its row, with image 0 and an empty name.
    const int image = kindImageOfObjectType(objectType);
    QString name;
    for (const auto& kind : kSummaryKinds)
        if (kind.objectType == objectType)
            name = QString::fromUtf16(kind.caption);
    addRow(*static_cast<ObjectSummaryPage*>(context), firstCell(image, name), working, reference, equivalent, notEqual,
           extra, absent);
}

void onSchema(void* context, const sql::Identifier& schemaName, const sql::Identifier& secondSchemaName,
              std::uint32_t working, std::uint32_t reference, std::uint32_t equivalent, std::uint32_t notEqual,
              std::uint32_t extra, std::uint32_t absent)
{
    QString name = util::toQString(schemaName);
    // Schemas APP and APP_OLD show as "APP  <==>  APP_OLD"; equal names show once.
    if (secondSchemaName != schemaName)
        name += kSummaryJoin + util::toQString(secondSchemaName);
    addRow(*static_cast<ObjectSummaryPage*>(context), firstCell(niSchema, name), working, reference, equivalent,
           notEqual, extra, absent);
}

} // namespace

int kindImageOfObjectType(int objectType) noexcept
{
    for (const auto& kind : kSummaryKinds)
        if (kind.objectType == objectType)
            return kind.kindCode;
    return 0;
}

// The reverse of kindImageOfObjectType over the same table. An unknown code gives 0, which
// ShowObjectSummary hands on to the delta as it is.
int objectTypeOfKind(int kindCode) noexcept
{
    for (const auto& kind : kSummaryKinds)
        if (kind.kindCode == kindCode)
            return kind.objectType;
    return 0;
}

QString leftOutSummary(const delta::DatabaseDelta* delta)
{
    if (delta == nullptr)
        return {};
    QString text;
    // Every object brings its own leading line break, so the heading can be put straight in front,
    // and an empty text means that nothing was left out on either side.
    const auto add = [&text](const schema::Database* database, const wchar_t* side) {
        if (database == nullptr)
            return;
        for (const schema::LeftOutObject& object : database->getLeftOutObjects())
            text += QLatin1Char('\n') + util::toQString(delta::describeLeftOut(object, side));
    };
    add(delta->getWorkingDatabase(), L"working");
    add(delta->getReferenceDatabase(), L"reference");
    if (text.isEmpty())
        return {};
    return QStringLiteral("Not compared, and left untouched by a synchronisation script:") + text;
}

std::optional<ObjectSummaryPage> ShowObjectSummary(const delta::DatabaseDelta* delta, const NavNode* node)
{
    if (!delta || !node)
        return std::nullopt;
    const int image = node->image();
    if (image != niFolder && image != niFolderOpen && image != niRoot)
        return std::nullopt;
    const bool root = image == niRoot;
    ObjectSummaryPage page;
    page.caption = (root ? QStringLiteral("Database") : node->text()) + QStringLiteral(" Summary");
    page.firstHeader = root ? QStringLiteral("Object Type") : QStringLiteral("Schema");
    const QString zero = QStringLiteral("0");
    // Has to be in place before the totals are reported, because addRow looks at it. It remains as
    // the only row when nothing is reported.
    page.rows.push_back(SummaryRow{QString(), zero, zero, zero, zero, zero, zero});
    // The page is a local passed by address, so the callbacks must all have run when the report
    // call returns. A folder whose data holds no NavKindCode gets no report and keeps the zero
    // row.
    if (root) {
        delta->reportKindTotals(&onKind, &page);
    } else if (const auto* kind = std::get_if<NavKindCode>(&node->data())) {
        const auto* options = delta->getOptions();
        delta->reportSchemaTotals(&onSchema, &page, objectTypeOfKind(kind->code),
                                  options ? options->getSchemaMappings() : nullptr);
    }
    return page;
}

bool isSummaryRowChanged(const SummaryRow& row)
{
    const QString zero = QStringLiteral("0");
    // Counts are compared as text. A row with 5 working, 5 reference and 5 equivalent objects is
    // unchanged; a single extra one makes it changed.
    return row[4] != zero || row[5] != zero || row[6] != zero;
}

QString summaryRowName(const QString& firstCell)
{
    // "007Tables" gives "Tables"; the empty cell of the zero row comes back as it is.
    return firstCell.size() > 3 ? firstCell.mid(3) : firstCell;
}

int summaryRowImage(const QString& firstCell)
{
    // Too short a cell and one that does not start with a number both give -1, which keeps them
    // apart from image 0.
    if (firstCell.size() < 3)
        return -1;
    bool ok = false;
    const int image = firstCell.left(3).toInt(&ok);
    return ok ? image : -1;
}

int ObjectsListPage::rowCount() const
{
    // Never less than 1, even without a node or children, so a caller must check childCount before
    // it reads the child for row 0.
    return node && node->childCount() > 0 ? static_cast<int>(node->childCount()) : 1;
}

std::optional<ObjectsListPage> ShowObjectsList(const NavNode* node)
{
    if (!node)
        return std::nullopt;
    ObjectsListPage page;
    // The page only borrows the node and must not be used once the navigator's tree is rebuilt or
    // cleared.
    page.node = node;
    switch (node->image()) {
    case niFolder:
    case niFolderOpen: {
        // The names are read upwards: the parent gives the object and the grandparent the schema.
        // For a folder directly below the root there is no grandparent, and the schema name stays
        // empty.
        const NavNode* parent = node->parent();
        const NavNode* grandparent = parent ? parent->parent() : nullptr;
        page.showObjectName = true;
        page.schemaName = grandparent ? grandparent->text() : QString();
        page.objectName = parent ? parent->text() : QString();
        page.caption = node->text();
        return page;
    }
    case niSchema:
        page.schemaName = node->text();
        page.caption = node->parent() ? node->parent()->text() : QString();
        return page;
    default:
        return std::nullopt;
    }
}

} // namespace orvo
