/*
 * Exercises a view model object: columns found by id and name, comments, sorted triggers, cloning
 * and visiting. The fixture supplies a new view named APP.V_ORDERS for each test, and its helpers
 * attach columns and triggers. Ownership differs between the two: a column is handed over to the
 * view, while a trigger stays with the fixture and the view only points to it.
 */
#include "schema/View.h"
#include "schema/CharacterDataType.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "schema/Trigger.h"
#include "schema/ViewColumn.h"
#include "schema/tests/RecordingVisitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

class ViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        view = View::create();
        view->setQualifiedName(QualifiedName(L"APP", L"V_ORDERS"));
    }

    // Each object stays in its unique_ptr until the call that takes it has returned, so an
    // exception in between still frees it. Releasing earlier would leak it on a throw, releasing
    // later or not at all would delete it twice. Id 0 lets the view number the column.
    void addColumn(View& target, const wchar_t* name, unsigned id = 0)
    {
        auto type = std::make_unique<CharacterDataType>(1, 30, false);
        auto column = std::make_unique<ViewColumn>(&target, name, type.get(), true);
        type.release();
        column->setID(id);
        target.addColumn(column.get());
        column.release();
    }

    // The fixture keeps the trigger and the view gets a plain pointer. Growth of the vector moves
    // the unique_ptrs, not the triggers, so pointers handed out earlier stay valid.
    Trigger* addTrigger(const wchar_t* owner, const wchar_t* name)
    {
        triggers.emplace_back(Trigger::create());
        triggers.back()->setQualifiedName(QualifiedName(owner, name));
        view->addTrigger(triggers.back().get());
        return triggers.back().get();
    }

    static std::vector<std::wstring> names(const ViewTriggerCntr& list)
    {
        std::vector<std::wstring> result;
        for (const Trigger* trigger : list)
            result.push_back(trigger->getSchemaName(nullptr) + L"." + trigger->getName());
        return result;
    }

    // Declared first so that the triggers outlive the view that points to them.
    std::vector<std::unique_ptr<Trigger>> triggers;
    std::unique_ptr<View> view;
};

TEST_F(ViewTest, newViewIsValidAndEmpty)
{
    EXPECT_EQ(view->getObjectType(), objtype::kView);
    // Unlike a new trigger, a new view starts out valid.
    EXPECT_TRUE(view->isValid());
    EXPECT_EQ(view->getColumnCount(), 0u);
    EXPECT_TRUE(view->getTriggers().empty());
    EXPECT_TRUE(view->getSubquery().empty());
    EXPECT_TRUE(view->getComment().empty());
    // The grants point back to their view, so a clone needs grants that point to the clone.
    EXPECT_EQ(view->getGrants().getOwner(), view.get());
}

TEST_F(ViewTest, columnsAreFoundByIdAndByName)
{
    addColumn(*view, L"ID");
    addColumn(*view, L"NAME");
    ASSERT_EQ(view->getColumnCount(), 2u);
    EXPECT_EQ(view->getColumnID(L"NAME"), 2u);
    // Lookup by name respects case. An unknown name gives 0, which is no column's id because
    // numbering starts at 1.
    EXPECT_EQ(view->getColumnID(L"name"), 0u);
    EXPECT_EQ(view->getColumnName(1), L"ID");
    EXPECT_EQ(view->getColumn(2)->getName(), L"NAME");
    EXPECT_EQ(view->getColumn(L"ID"), view->getColumn(1));
    EXPECT_THROW(view->getColumn(3), std::range_error);
    // Unlike getColumnID(), getColumn() throws for an unknown name. The try block is there to
    // check the message too, and FAIL() covers the case that nothing is thrown.
    try {
        view->getColumn(Identifier(L"MISSING"));
        FAIL() << "no exception";
    } catch (const std::range_error& error) {
        EXPECT_STREQ(error.what(), "ViewImpl::getColumn(): column not found!");
    }
}

TEST_F(ViewTest, columnCommentChangesOnlyThatColumn)
{
    addColumn(*view, L"ID");
    addColumn(*view, L"NAME");
    view->setColumnComment(L"NAME", L"the name");
    // A comment for an unknown column is dropped without an exception and creates no column.
    view->setColumnComment(L"MISSING", L"ignored");
    EXPECT_EQ(view->getColumn(L"NAME")->getComment(), L"the name");
    EXPECT_TRUE(view->getColumn(L"ID")->getComment().empty());
    EXPECT_EQ(view->getColumnCount(), 2u);
}

TEST_F(ViewTest, triggersComeBackSortedByOwnerThenName)
{
    addTrigger(L"APP", L"B");
    addTrigger(L"APP", L"A");
    EXPECT_EQ(names(view->getTriggers()), (std::vector<std::wstring>{L"APP.A", L"APP.B"}));

    // These come after the list has already been read once, so it must be in order again on the
    // next read. ADMIN.Z goes first because the owner is compared before the name.
    addTrigger(L"APP", L"C");
    addTrigger(L"ADMIN", L"Z");
    // A null trigger is ignored, leaving four in the list and four visits below.
    view->addTrigger(nullptr);
    EXPECT_EQ(names(view->getTriggers()), (std::vector<std::wstring>{L"ADMIN.Z", L"APP.A", L"APP.B", L"APP.C"}));

    test::RecordingVisitor visitor;
    view->acceptTriggers(visitor);
    EXPECT_EQ(visitor.calls.size(), 4u);
}

TEST_F(ViewTest, addTriggerSetsTheTriggersBaseObject)
{
    // Adding a trigger also writes to it: its base object becomes the qualified name of the view.
    Trigger* trigger = addTrigger(L"APP", L"T_IO");
    EXPECT_EQ(trigger->getBaseObject(nullptr), QualifiedName(L"APP", L"V_ORDERS"));
}

TEST_F(ViewTest, cloneHasTheColumnsAndSettingsButNoTriggers)
{
    view->setSubquery(L"SELECT * FROM ORDERS");
    view->setComment(L"open orders");
    // New views are valid, so only false shows that the flag was copied.
    view->setValid(false);
    addColumn(*view, L"ID");
    addColumn(*view, L"NAME");
    view->setColumnComment(L"NAME", L"the name");
    view->getGrants().addGrant(L"APP", L"REPORTER", false, Priv::getPrivTypeCode(L"SELECT"));
    addTrigger(L"APP", L"T_IO");

    std::unique_ptr<View> copy(view->clone());
    // Destroying the original first makes the copy rely on its own columns and grants.
    view.reset();

    EXPECT_EQ(copy->getQualifiedName(nullptr), QualifiedName(L"APP", L"V_ORDERS"));
    EXPECT_EQ(copy->getSubquery(), L"SELECT * FROM ORDERS");
    EXPECT_EQ(copy->getComment(), L"open orders");
    EXPECT_FALSE(copy->isValid());
    ASSERT_EQ(copy->getColumnCount(), 2u);
    EXPECT_EQ(copy->getColumn(2)->getComment(), L"the name");
    // Copied columns must name the clone as owner; the original they came from no longer exists.
    EXPECT_EQ(copy->getColumn(1)->getOwner(), copy.get());
    EXPECT_TRUE(copy->getTriggers().empty());
    EXPECT_EQ(copy->getGrants().getCount(), 1u);
    EXPECT_EQ(copy->getGrants().getOwner(), copy.get());
}

TEST_F(ViewTest, acceptVisitsTheViewAndAcceptColumnsItsColumns)
{
    addColumn(*view, L"ID");
    test::RecordingVisitor visitor;
    view->accept(visitor);
    // The columns need this separate call, as accept() reports only the view.
    view->acceptColumns(visitor);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"visitView", "visitViewColumn"}));
}

} // namespace
} // namespace orvo::schema
