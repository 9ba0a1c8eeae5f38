// The mapping page in the compare wizard and the "Rename Assigned Name" dialog, with their widgets.
#include "CompareUiFixture.h"

#include "compare_ui/CompareOptionsPageWidget.h"
#include "compare_ui/SchemaMappingModel.h"
#include "compare_ui/SchemaMappingPage.h"
#include "compare_ui/TCompareWizard.h"
#include "compare_ui/TRenameMappedItem.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::test {
namespace {

// Drives the schema mapping page inside a running compare wizard, and the rename dialog both from
// that page and on its own. A wizard test hands over two small models, then opens the wizard
// modally while a polling timer clicks through to the mapping page and runs the test's callback
// there. The callback reads the lists, acts on them and closes the wizard, after which the test
// can read the resulting mapping. Messages go to a fake service, so an expected box is announced
// before the action that raises it.
const QString kShotFolder = QStringLiteral("compare-wizard");

using Schemas = std::vector<std::pair<std::wstring, int>>;

// Turns pairs of name and schema kind into a database that holds just those schemas. The caller
// owns the result, which lets a test hand it on to the fixture or keep it in a local.
std::unique_ptr<schema::Database> model(const Schemas& schemas)
{
    testsupport::ModelBuilder builder;
    for (const auto& [name, type] : schemas)
        builder.schema(sql::Identifier(name), type);
    return builder.release();
}

QStringList texts(const QListWidget& list)
{
    QStringList out;
    for (int row = 0; row < list.count(); ++row)
        out << list.item(row)->text();
    return out;
}

// Walks the rows from the top, so the result is ascending whatever the order of selection and can
// be compared with a literal list.
QList<int> selectedRows(const QListWidget& list)
{
    QList<int> rows;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->isSelected())
            rows << row;
    return rows;
}

/// Calls `act` once the widget is the active modal one; `act` must close it.
void whenModal(QWidget& dialog, std::function<void()> act)
{
    // The timer gets no parent and no context object, so its lifetime is tied to the dialog by the
    // last connection in this function.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &dialog, act] {
        // Ticks are ignored while no modal widget is active or another one is in front, such as a
        // dialog opened on top of this one.
        if (QApplication::activeModalWidget() != &dialog)
            return;
        // Stopping comes before the call because `act` may itself open a modal dialog. Its event
        // loop would let a running timer tick again and could start `act` a second time.
        timer->stop();
        act();
    });
    // This is called before the dialog is opened, so the first ticks may come too early. A
    // repeating timer simply tries again 5 ms later.
    timer->start(5);
    QObject::connect(&dialog, &QObject::destroyed, timer, &QObject::deleteLater);
}

// Holds one wizard per test. Tests give the models first and then call run(), which makes the
// wizard on first use and shows it again on later calls.
class SchemaMappingPageTest : public CompareUiFixture {
protected:
    void giveModels(const Schemas& workingSchemas, const Schemas& referenceSchemas)
    {
        giveModel(working, model(workingSchemas));
        giveModel(reference, model(referenceSchemas));
    }
    /// Made by the window's Compare action, whose first show is cancelled.
    TCompareWizard& wizard()
    {
        // The wizard is set up once and then kept, so a second run() in the same test meets the
        // same ticked box, the same stub and the page state left by the first.
        if (wizard_ == nullptr) {
            wizard_ = makeCompareWizard();
            // Finish needs a kind to compare.
            wizard_->optionsPage->model().click(wizard_->optionsPage->model().box(L"cbTables"));
            // Stands in for the real comparison and hands back a null delta, so that Finish can
            // end the wizard without comparing anything. The tests look at the delta options
            // instead.
            wizard_->SetCompareFunction([](delta::ProgressFn, void*, const schema::Database*, const schema::Database*,
                                           const delta::DeltaOptions&, const std::atomic<bool>*) {
                return std::unique_ptr<delta::DatabaseDelta>();
            });
        }
        return *wizard_;
    }
    /// Runs the compare command; `onShow` gets the wizard on its mapping page and must close it.
    bool run(std::function<void(TCompareWizard&, SchemaMappingPage&)> onShow)
    {
        TCompareWizard& dialog = wizard();
        // The callback must be armed before Run(), which blocks until the dialog is closed.
        // Holding `dialog` by reference works because Run() is still on the stack when the
        // callback fires.
        whenModal(dialog, [&dialog, onShow] {
            // The wizard opens on the page before the mapping page, so one click on Next is what
            // leads there.
            dialog.btnNext->click();
            onShow(dialog, *dialog.mappingPage);
        });
        // True when the callback closed the wizard with Finish, false when it used Cancel.
        return dialog.Run();
    }

private:
    TCompareWizard* wizard_ = nullptr;
};

TEST_F(SchemaMappingPageTest, theLastPairIsMappedByHandAndANewModelEmptiesTheLists)
{
    using schema::Schema;
    giveModels(
        {{L"PUBLIC", Schema::kRole},
         {L"SCOTT", Schema::kCore},
         {L"HR", Schema::kCore},
         {L"SYSTEM", Schema::kReferenced}},
        {{L"PUBLIC", Schema::kRole}, {L"SCOTT", Schema::kCore}, {L"HR", Schema::kCore}, {L"SYSTEM", Schema::kRole}});
    const bool result = run([this](TCompareWizard& dialog, SchemaMappingPage& page) {
        EXPECT_EQ(dialog.pages->currentWidget(), &page);
        // SYSTEM exists on both sides but is a referenced schema on one and a role on the other,
        // so the equal name alone does not pair it. The three names with matching kinds are paired
        // without a click.
        EXPECT_EQ(texts(*page.lbLeft), (QStringList{"SYSTEM (ref schema)"}));
        EXPECT_EQ(texts(*page.lbRight), (QStringList{"SYSTEM (role)"}));
        EXPECT_EQ(texts(*page.lbMapped),
                  (QStringList{"PUBLIC  <==>  PUBLIC", "SCOTT (core schema)  <==>  SCOTT (core schema)",
                               "HR (core schema)  <==>  HR (core schema)"}));
        EXPECT_FALSE(dialog.btnFinish->isEnabled());
        EXPECT_FALSE(dialog.btnNext->isEnabled());
        EXPECT_TRUE(dialog.btnBack->isEnabled());
        // An empty result means that no screenshot was saved.
        EXPECT_FALSE(saveScreenshot(dialog, kShotFolder, QStringLiteral("mapping-page-one-pair-left")).isEmpty());

        // A right click selects the item under the mouse; the mapped list loses its selection.
        page.lbMapped->item(1)->setSelected(true);
        // The clicks go to the viewport because that is the child widget which receives the mouse
        // in a Qt item view, and visualItemRect() gives its rectangle in viewport coordinates.
        for (QListWidget* list : {page.lbLeft, page.lbRight})
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(0)).center());
        EXPECT_EQ(selectedRows(*page.lbLeft), (QList<int>{0}));
        EXPECT_EQ(selectedRows(*page.lbRight), (QList<int>{0}));
        EXPECT_TRUE(selectedRows(*page.lbMapped).isEmpty());

        // Pairing a referenced schema with a role raises a message. The OK answer is queued first,
        // since the click does not return until the message is dealt with.
        messages->expect(mbOK);
        page.btnAddSchemaMapping->click();
        ASSERT_EQ(messages->shown().size(), 1u);
        EXPECT_EQ(messages->shown()[0].helpContext, 320);
        EXPECT_TRUE(page.lbLeft->count() == 0 && page.lbRight->count() == 0);
        // The new pair goes to the end of the mapped list, behind those made automatically.
        EXPECT_EQ(texts(*page.lbMapped).back(), QStringLiteral("SYSTEM (ref schema)  <==>  SYSTEM (role)"));
        EXPECT_TRUE(dialog.btnFinish->isEnabled());
        EXPECT_TRUE(dialog.btnNext->isEnabled());
        dialog.btnFinish->click();
    });
    EXPECT_TRUE(result);
    // Every pair maps a name to itself.
    EXPECT_EQ(wizard().GetDeltaOptions().getSchemaMappings(), nullptr);

    // A new model empties the lists; the next show builds them from the models then held.
    giveModel(reference, model({{L"HR", Schema::kCore}}));
    EXPECT_TRUE(wizard().mappingPage->ListsEmpty());
    EXPECT_FALSE(run([](TCompareWizard& dialog, SchemaMappingPage& page) {
        // The reference model now holds HR alone. PUBLIC still maps to itself and the referenced
        // schema SYSTEM gets an assigned name, while the core schema SCOTT waits in the left list.
        EXPECT_EQ(texts(*page.lbMapped),
                  (QStringList{"PUBLIC  <==>  PUBLIC", "SYSTEM (ref schema)  <==>  SYSTEM (assigned name)",
                               "HR (core schema)  <==>  HR (core schema)"}));
        EXPECT_EQ(texts(*page.lbLeft), (QStringList{"SCOTT (core schema)"}));
        // SCOTT is still unpaired on the working side, yet Finish is enabled. In the first show,
        // an unpaired schema on the reference side kept it disabled.
        EXPECT_TRUE(dialog.btnFinish->isEnabled());
        dialog.btkCancel->click();
    }));
}

TEST_F(SchemaMappingPageTest, renameGivesTheAssignedNameThroughTheDialog)
{
    // Two pairs form on their own here: SCOTT with TIGER, the one core schema of each side despite
    // the different names, and the role APP with an assigned name that starts out as its own.
    giveModels({{L"SCOTT", schema::Schema::kCore}},
               {{L"TIGER", schema::Schema::kCore}, {L"APP", schema::Schema::kRole}});
    std::wstring shownLeft, shownRight;
    EXPECT_TRUE(run([&](TCompareWizard& dialog, SchemaMappingPage& page) {
        ASSERT_EQ(texts(*page.lbMapped), (QStringList{"SCOTT (core schema)  <==>  TIGER (core schema)",
                                                      "APP (assigned name)  <==>  APP (role)"}));
        // Row 1 is the pair with the assigned name, the one that can be renamed. The menu item is
        // enabled once it is selected.
        page.lbMapped->item(1)->setSelected(true);
        EXPECT_TRUE(page.miRename1->isEnabled());
        page.lbMapped->setFocus();
        auto* rename = &TRenameMappedItem::Instance(context, &page);
        // Armed before the menu item is triggered, because trigger() returns only after the rename
        // dialog is closed. This modal dialog runs inside the callback of the wizard, which is
        // modal too.
        whenModal(*rename, [&, rename] {
            shownLeft = rename->edLeftName->text().toStdWString();
            shownRight = rename->edRightName->text().toStdWString();
            // The right-hand name belongs to a real role of the reference model, so just the
            // assigned name on the left can be edited.
            EXPECT_FALSE(rename->edRightName->isEnabled());
            rename->edLeftName->clear();
            // The key filter turns the typed letters into SCOTT, which is the name of a working
            // schema. The first OK therefore raises the clash message and leaves the dialog open.
            QTest::keyClicks(rename->edLeftName, "scott");
            EXPECT_FALSE(
                saveScreenshot(*rename, QStringLiteral("rename-item-dialog"), QStringLiteral("rename-assigned-name"))
                    .isEmpty());
            messages->expect(mbOK);
            rename->btnOk->click();
            EXPECT_TRUE(rename->isVisible());
            // The refused text is still in the field, so these keys extend SCOTT to SCOTT_APP,
            // which is free.
            QTest::keyClicks(rename->edLeftName, "_app");
            rename->btnOk->click();
        });
        page.miRename1->trigger();
        EXPECT_EQ(texts(*page.lbMapped).at(1), QStringLiteral("SCOTT_APP (assigned name)  <==>  APP (role)"));
        dialog.btnFinish->click();
    }));
    const IdentMap* mapping = wizard().GetDeltaOptions().getSchemaMappings();
    ASSERT_NE(mapping, nullptr);
    // The map leads from the reference name to the working name, so TIGER gives SCOTT and APP
    // gives SCOTT_APP. It is null only when no name changes, as in the test above.
    EXPECT_EQ(*mapping, (IdentMap{{sql::Identifier(L"TIGER"), sql::Identifier(L"SCOTT")},
                                  {sql::Identifier(L"APP"), sql::Identifier(L"SCOTT_APP")}}));
    EXPECT_EQ(shownLeft, L"APP");
    EXPECT_EQ(shownRight, L"APP");
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, L"\"SCOTT\" clashes with a name already in use in the working database.");
}

TEST_F(SchemaMappingPageTest, theMenuShortcutsActOnTheMappedList)
{
    giveModels({{L"PUBLIC", schema::Schema::kRole}, {L"SCOTT", schema::Schema::kCore}},
               {{L"PUBLIC", schema::Schema::kRole}, {L"TIGER", schema::Schema::kCore}});
    run([](TCompareWizard& dialog, SchemaMappingPage& page) {
        // The shortcuts belong to the mapped list, so it gets the focus before the keys are sent.
        page.lbMapped->setFocus();
        QTest::keyClick(page.lbMapped, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(selectedRows(*page.lbMapped), (QList<int>{0, 1}));
        // Both pairs are selected, but Delete takes apart just SCOTT and TIGER. The PUBLIC pair
        // stays, and SCOTT returns to the left list.
        QTest::keyClick(page.lbMapped, Qt::Key_Delete);
        EXPECT_EQ(texts(*page.lbMapped), (QStringList{"PUBLIC  <==>  PUBLIC"}));
        EXPECT_EQ(texts(*page.lbLeft), (QStringList{"SCOTT (core schema)"}));
        EXPECT_FALSE(dialog.btnFinish->isEnabled());
        dialog.btkCancel->click();
    });
}

// ---- The rename dialog on its own

TEST(RenameMappedItem, legalCharactersOnlyFiltersTheTypedKeys)
{
    FakeMessageService messages;
    TRenameMappedItem dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename Assigned Name"));
    EXPECT_TRUE(dialog.cbLegalOnly->isChecked());
    // A legal name starts with a letter, so a digit or an underscore typed into the empty field is
    // dropped.
    QTest::keyClicks(dialog.edLeftName, "1_");
    EXPECT_TRUE(dialog.edLeftName->text().isEmpty());
    QTest::keyClicks(dialog.edLeftName, "a");
    EXPECT_EQ(dialog.edLeftName->text(), QStringLiteral("A"));
    // After the first letter, digits and _, # and $ pass as well. From b9_#$-"x the hyphen and the
    // quote are dropped and the letters raised, which turns A into AB9_#$X.
    QTest::keyClicks(dialog.edLeftName, "b9_#$-\"x");
    EXPECT_EQ(dialog.edLeftName->text(), QStringLiteral("AB9_#$X"));
    QTest::keyClick(dialog.edLeftName, Qt::Key_Backspace);
    EXPECT_EQ(dialog.edLeftName->text(), QStringLiteral("AB9_#$"));
    // Without the filter the keys arrive as typed: the lower-case a stays as it is, and the hyphen
    // and quote are kept.
    dialog.cbLegalOnly->setChecked(false);
    QTest::keyClicks(dialog.edLeftName, "a-\"");
    EXPECT_EQ(dialog.edLeftName->text(), QStringLiteral("AB9_#$a-\""));
}

TEST(RenameMappedItem, theKeyFilterAsAFunction)
{
    using K = TRenameMappedItem::Key;
    struct Row {
        wchar_t typed;
        bool empty, legalOnly;
        K key;
    };
    for (const Row& row :
         {Row{L'Q', true, true, K::Typed}, Row{L'q', true, true, K::UpperCased}, Row{L'7', true, true, K::Dropped},
          Row{L'7', false, true, K::Typed}, Row{L'$', false, true, K::Typed}, Row{L'\b', true, true, K::Dropped},
          Row{L'\b', false, true, K::Typed}, Row{L'-', false, true, K::Dropped},
          Row{L'\u00e4', false, true, K::Dropped}, Row{L'-', true, false, K::Typed}})
        EXPECT_EQ(TRenameMappedItem::FilterKey(row.typed, row.empty, row.legalOnly), row.key)
            << static_cast<int>(row.typed) << row.empty << row.legalOnly;
}

TEST(RenameMappedItem, aNameStillInTheWorkingListClashes)
{
    FakeMessageService messages;
    SchemaMappingModel lists(messages);
    // The databases stay in locals because FillSchemaLists() gets plain pointers and takes no
    // ownership.
    const auto working = model({{L"HR", schema::Schema::kCore}, {L"SCOTT", schema::Schema::kCore}});
    const auto reference = model({{L"APP", schema::Schema::kRole}, {L"X", schema::Schema::kCore}});
    lists.FillSchemaLists(working.get(), reference.get());
    // Just a reference entry is selected. The add still succeeds and leaves one pair, with no
    // working schema chosen for it.
    lists.Select(MappingList::Right, 0, true);
    ASSERT_TRUE(lists.btnAddSchemaMappingClick());
    ASSERT_EQ(lists.mapped().size(), 1u);

    const TRenameMappedItem::NameInUse inUse = [&lists](const std::wstring& name) {
        return lists.IsWorkingNameInUse(sql::Identifier(name));
    };
    messages.expect(mbOK);
    EXPECT_EQ(TRenameMappedItem::ConfirmName(L"APP", L"HR", inUse, messages), TRenameMappedItem::Outcome::Stay);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, L"\"HR\" clashes with a name already in use in the working database.");
    EXPECT_EQ(messages.shown()[0].buttons, static_cast<unsigned>(mbOK));
    EXPECT_EQ(messages.shown()[0].helpContext, 28440);
    // The unchanged name is a Cancel and not an Accept, as there is nothing to rename.
    EXPECT_EQ(TRenameMappedItem::ConfirmName(L"APP", L"APP", inUse, messages), TRenameMappedItem::Outcome::Cancel);
    // X exists in the reference model only. Names are checked against the working side, so it is
    // free.
    EXPECT_EQ(TRenameMappedItem::ConfirmName(L"APP", L"X", inUse, messages), TRenameMappedItem::Outcome::Accept);
}

// An empty `message` means that no box may appear. `result` counts only for cases where the dialog
// closes, so its value in the rows with `open` set is never read.
struct OkCase {
    std::string name;
    QString typed;
    QDialog::DialogCode result;
    bool open;
    std::wstring message;
};

class RenameMappedItemOk : public testing::TestWithParam<OkCase> {};

TEST_P(RenameMappedItemOk, closesOrSaysWhatIsWrong)
{
    const OkCase& param = GetParam();
    FakeMessageService messages;
    TRenameMappedItem dialog(messages);
    // APP is in the field before the dialog is shown and the typed text replaces it afterwards.
    // This order gives the dialog an old name to compare with, which the unchanged case relies on.
    dialog.edLeftName->setText(QStringLiteral("APP"));
    dialog.SetNameInUse([](const std::wstring& name) { return name == L"SCOTT"; });
    if (!param.message.empty())
        messages.expect(mbOK);
    dialog.show();
    // setText() sends no key events and so passes by the key filter. That is how a quote or a tab
    // gets as far as the check behind the OK button.
    dialog.edLeftName->setText(param.typed);
    dialog.btnOk->click();
    EXPECT_EQ(dialog.isVisible(), param.open);
    if (!param.open) {
        EXPECT_EQ(dialog.result(), param.result);
    }
    if (param.message.empty()) {
        EXPECT_TRUE(messages.shown().empty());
    } else {
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, param.message);
        EXPECT_EQ(messages.shown()[0].type, MessageType::Error);
        EXPECT_EQ(messages.shown()[0].buttons, static_cast<unsigned>(mbOK));
        EXPECT_EQ(messages.shown()[0].helpContext, 28440);
        // A refused name is left in the field for the user to correct.
        EXPECT_EQ(dialog.edLeftName->text(), param.typed);
    }
    dialog.close();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenameMappedItemOk,
    testing::Values(OkCase{"unchangedCancels", "APP", QDialog::Rejected, false, L""},
                    OkCase{"newNameAccepted", "APP_OWNER", QDialog::Accepted, false, L""},
                    OkCase{"empty", "", QDialog::Rejected, true, L"You must enter a value name."},
                    OkCase{"doubleQuote", "A\"B", QDialog::Rejected, true, L"\"A\"B\" is not a valid schema name."},
                    OkCase{"controlCharacter", "A\tB", QDialog::Rejected, true,
                           L"\"A\tB\" is not a valid schema name."},
                    OkCase{"inUse", "SCOTT", QDialog::Rejected, true,
                           L"\"SCOTT\" clashes with a name already in use in the working database."}),
    [](const testing::TestParamInfo<OkCase>& info) { return info.param.name; });

} // namespace
} // namespace orvo::test
