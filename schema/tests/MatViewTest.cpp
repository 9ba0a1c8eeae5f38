/*
 * Checks the materialized view model object: its defaults, the texts behind its three refresh
 * codes, owner mapping, and cloning. A small factory builds a named view, and the tests change it
 * through setters and read it back through getters. The container table is held as a plain pointer
 * that the view does not own, so the clone tests follow two lifetimes: the view's and the table's.
 * A clone keeps pointing at the source's table until setContainerTable gives it another one, which
 * has to happen before the source table is destroyed.
 */
#include "schema/MatView.h"
#include "dbi/Timestamp.h"
#include "schema/Table.h"
#include "schema/tests/RecordingVisitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

// Sets nothing but the qualified name, because the defaults test reads the other fields exactly as
// create() left them. The caller owns the result.
std::unique_ptr<MatView> newMatView()
{
    auto matView = MatView::create();
    matView->setQualifiedName(QualifiedName(L"APP", L"MV_SALES"));
    return matView;
}

TEST(MatViewTest, newMaterializedViewHasTheDefaults)
{
    auto matView = newMatView();
    EXPECT_EQ(matView->getObjectType(), objtype::kMatView);
    // A new view's type text is ERROR, the entry at index 4 of the type table, while its mode text
    // is NEVER, the entry at index 0 of the mode table. The three defaults are therefore not all
    // the first entry of their tables.
    EXPECT_STREQ(matView->getRefreshTypeText(), L"ERROR");
    EXPECT_STREQ(matView->getRefreshMethodText(), L"UNKNOWN");
    EXPECT_STREQ(matView->getRefreshModeText(), L"NEVER");
    EXPECT_TRUE(matView->isValid());
    EXPECT_TRUE(matView->getLastRefreshTime().isNull());
    EXPECT_TRUE(matView->getStartWithTime().isNull());
    EXPECT_EQ(matView->getContainerTable(), nullptr);
    EXPECT_EQ(matView->getRefreshErrors(), 0);
    EXPECT_FALSE(matView->canUseLog());
    EXPECT_FALSE(matView->isUpdatable());
    EXPECT_FALSE(matView->isFastRefreshed());
    EXPECT_FALSE(matView->isCompleteRefreshed());
    EXPECT_FALSE(matView->isPrebuilt());

    // The visitor records the names of the calls it receives. Comparing the whole list proves that
    // accept makes one call, to the view's own visit method, and no call for a more general type.
    test::RecordingVisitor visitor;
    matView->accept(visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visitMatView"}));
}

TEST(MatViewTest, codeTextsFollowTheTables)
{
    // Copies a name table into a vector. The tables carry no length, so the loop relies on a
    // closing null pointer; without one it would read past the end.
    const auto texts = [](const wchar_t* const* table) {
        std::vector<std::wstring> result;
        for (; *table; ++table)
            result.emplace_back(*table);
        return result;
    };
    // These lists fix both the texts and their order, since a code is the index into its table.
    // Inserting a name in the middle would shift the meaning of the codes after it.
    const std::vector<std::wstring> methods{L"UNKNOWN",   L"ROWID",   L"PRIMARY KEY", L"JOIN VIEW",
                                            L"AGGREGATE", L"COMPLEX", L"OBJECT ID"};
    const std::vector<std::wstring> types{L"NEVER", L"COMPLETE", L"FAST", L"FORCE", L"ERROR"};
    const std::vector<std::wstring> modes{L"NEVER", L"DEMAND", L"COMMIT", L"PERIODIC"};
    EXPECT_EQ(texts(MatView::refreshMethodNames()), methods);
    EXPECT_EQ(texts(MatView::refreshTypeNames()), types);
    EXPECT_EQ(texts(MatView::refreshModeNames()), modes);

    auto matView = newMatView();
    // The tables hold 7, 5 and 4 names, so -1 to 7 covers a code below the range, the last valid
    // code of each table (6, 4 and 3) and at least one code past each end.
    for (int code = -1; code <= 7; ++code) {
        matView->setRefreshMethod(code);
        matView->setRefreshType(code);
        matView->setRefreshMode(code);
        // Works out the wanted text without using the getters. For code 4 it gives AGGREGATE for
        // the method and ERROR for the type, but UNKNOWN for the mode, whose last code is 3.
        const auto expected = [code](const std::vector<std::wstring>& table) {
            return code >= 0 && code < static_cast<int>(table.size()) ? table[code] : L"UNKNOWN";
        };
        EXPECT_EQ(matView->getRefreshMethodText(), expected(methods)) << code;
        EXPECT_EQ(matView->getRefreshTypeText(), expected(types)) << code;
        EXPECT_EQ(matView->getRefreshModeText(), expected(modes)) << code;
    }
}

TEST(MatViewTest, onlyTheMasterOwnerIsMapped)
{
    auto matView = newMatView();
    // Four fields get the same text on purpose: if a getter other than the owner's applied the
    // mapping, its result would change to APP_TEST and show up below.
    matView->setMasterOwner(L"APP");
    matView->setMasterView(L"APP");
    matView->setMasterName(L"APP");
    matView->setRefreshGroup(L"APP");
    const IdentMap map{{L"APP", L"APP_TEST"}};
    const IdentMap other{{L"HR", L"HR_TEST"}};
    EXPECT_EQ(matView->getMasterOwner(&map), L"APP_TEST");
    // An owner missing from the map comes back unchanged, and so does any owner when the map is
    // null.
    EXPECT_EQ(matView->getMasterOwner(&other), L"APP");
    EXPECT_EQ(matView->getMasterOwner(nullptr), L"APP");
    EXPECT_EQ(matView->getMasterView(), L"APP");
    EXPECT_EQ(matView->getMasterName(), L"APP");
    EXPECT_EQ(matView->getRefreshGroup(), L"APP");
}

TEST(MatViewTest, cloneCopiesEveryFieldAndSharesTheContainerTable)
{
    // The table stays owned by the test and is declared before the view, so it outlives both the
    // view and its copy.
    auto container = Table::create();
    container->setQualifiedName(QualifiedName(L"APP", L"MV_SALES"));
    auto matView = newMatView();
    const dbi::Timestamp lastRefresh = dbi::Timestamp::now();
    // Values differ from the known defaults, for example valid is false and the error count is 3.
    // A field that clone forgot would then read back as its default and fail. A new field needs a
    // setter here and a check below.
    matView->setValid(false);
    matView->setSubquery(L"SELECT * FROM SALES");
    matView->setContainerTable(container.get());
    matView->setRefreshMethod(2);
    matView->setRefreshType(3);
    matView->setRefreshMode(1);
    matView->setMasterView(L"SALES_V");
    matView->setMasterOwner(L"SHOP");
    matView->setMasterName(L"SALES");
    matView->setMasterLink(L"REMOTE.WORLD");
    matView->setCanUseLog(true);
    matView->setUpdatable(true);
    matView->setLastRefreshTime(lastRefresh);
    matView->setRefreshErrors(3);
    matView->setFastRefreshed(true);
    matView->setCompleteRefreshed(true);
    matView->setNextExpression(L"SYSDATE + 1");
    matView->setStartWithTime(lastRefresh);
    matView->setRefreshGroup(L"GRP");
    matView->setUpdateTrigger(L"UTRG");
    matView->setUpdateLog(L"ULOG");
    matView->setMasterRollbackSegment(L"RBS1");
    matView->setPrebuilt(true);

    std::unique_ptr<MatView> copy = matView->clone();
    // The source goes away before the checks, so the copy has to hold its own data rather than
    // refer to the source's.
    matView.reset();
    // The same address is expected: clone copies the pointer, not the table behind it.
    EXPECT_EQ(copy->getContainerTable(), container.get());
    EXPECT_EQ(copy->getQualifiedName(nullptr), QualifiedName(L"APP", L"MV_SALES"));
    EXPECT_FALSE(copy->isValid());
    EXPECT_EQ(copy->getSubquery(), L"SELECT * FROM SALES");
    EXPECT_STREQ(copy->getRefreshMethodText(), L"PRIMARY KEY");
    EXPECT_STREQ(copy->getRefreshTypeText(), L"FORCE");
    EXPECT_STREQ(copy->getRefreshModeText(), L"DEMAND");
    EXPECT_EQ(copy->getMasterView(), L"SALES_V");
    EXPECT_EQ(copy->getMasterOwner(nullptr), L"SHOP");
    EXPECT_EQ(copy->getMasterName(), L"SALES");
    EXPECT_EQ(copy->getMasterLink(), L"REMOTE.WORLD");
    EXPECT_TRUE(copy->canUseLog());
    EXPECT_TRUE(copy->isUpdatable());
    EXPECT_EQ(copy->getLastRefreshTime(), lastRefresh);
    EXPECT_EQ(copy->getRefreshErrors(), 3);
    EXPECT_TRUE(copy->isFastRefreshed());
    EXPECT_TRUE(copy->isCompleteRefreshed());
    EXPECT_EQ(copy->getNextExpression(), L"SYSDATE + 1");
    EXPECT_EQ(copy->getStartWithTime(), lastRefresh);
    EXPECT_EQ(copy->getRefreshGroup(), L"GRP");
    EXPECT_EQ(copy->getUpdateTrigger(), L"UTRG");
    EXPECT_EQ(copy->getUpdateLog(), L"ULOG");
    EXPECT_EQ(copy->getMasterRollbackSegment(), L"RBS1");
    EXPECT_TRUE(copy->isPrebuilt());
}

// A copied model re-links each copied materialized view to the copy's container table, so the copy
// stays sound once the source model is gone.
TEST(MatViewTest, relinkedCloneOutlivesItsSourceModel)
{
    auto sourceTable = Table::create();
    sourceTable->setQualifiedName(QualifiedName(L"APP", L"MV_SALES"));
    sourceTable->setContainerType(containertype::kMatView);
    auto source = newMatView();
    source->setContainerTable(sourceTable.get());

    std::unique_ptr<Table> copiedTable = sourceTable->clone();
    std::unique_ptr<MatView> copy = source->clone();
    // Has to come before the source table is reset. Until this call the copy still points at the
    // source's table, and that pointer would dangle afterwards.
    copy->setContainerTable(copiedTable.get());
    source.reset();
    sourceTable.reset();

    // Stops the test if the link is wrong, because the next checks read through this pointer.
    ASSERT_EQ(copy->getContainerTable(), copiedTable.get());
    EXPECT_EQ(copy->getContainerTable()->getQualifiedName(nullptr), QualifiedName(L"APP", L"MV_SALES"));
    EXPECT_STREQ(copy->getContainerTable()->getContainerTypeText(), L"MVIEW");

    // Null is a legal argument and removes the link; copiedTable still owns the table.
    copy->setContainerTable(nullptr);
    EXPECT_EQ(copy->getContainerTable(), nullptr);
}

} // namespace
} // namespace orvo::schema
