// The details pane per navigator kind: pages, comment box, Script options, remembered pages, database details.
#include "WorkspaceFixture.h"

#include "testsupport/SampleModel.h"
#include "workspace/ObjectDetailsKinds.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>

namespace orvo::test {
namespace {

// Drives a workspace frame by selecting navigator nodes and reads the widgets back to check which
// pane, tabs, comment box and script option boxes are showing. The object tests start from the
// sample model that the fixture constructor hands to the frame, and their helpers reduce widget
// state to strings, so one comparison covers both membership and order. Page memory is checked by
// choosing a tab, selecting another object and reading the current tab again, so the order of
// selections matters in those tests. The database tests build their own model instead and compare
// the description fields directly.
class ObjectDetails : public FrameFixture {
protected:
    ObjectDetails() { frame->SetDatabase(orvo::testsupport::buildSampleModel()); }

    // Tabs are walked by page index, so the expected strings list them in widget order and not in
    // the order they were shown. A table, for example, has to read
    // Properties,Storage,Overflow,Script and so on, with no space after the commas.
    QString visibleTabs() const
    {
        QStringList tabs;
        for (int page = 0; page < frame->pcObjectDetails->count(); ++page)
            if (frame->pcObjectDetails->isTabVisible(page))
                tabs << frame->pcObjectDetails->tabText(page);
        return tabs.join(QLatin1Char(','));
    }

    // Bit n of the mask stands for scriptOptions[n]. Boxes outside the mask do not follow the
    // object kind and are left out, so a new box reaches these tests only once its bit is set.
    // isHidden() is used because isVisible() is also false while a parent window has not been
    // shown.
    QString shownKindBoxes() const
    {
        QStringList boxes;
        const std::uint32_t following = kindDependentScriptOptionBoxes();
        for (int box = 0; box < kScriptOptionBoxCount; ++box)
            if ((following & (1U << box)) != 0 && !frame->scriptOptions[static_cast<std::size_t>(box)]->isHidden())
                boxes << frame->scriptOptions[static_cast<std::size_t>(box)]->objectName();
        return boxes.join(QLatin1Char(' '));
    }

    // The tab's text is compared, not its index, so a failure names the page that was open.
    QString currentTab() const { return frame->pcObjectDetails->tabText(frame->pcObjectDetails->currentIndex()); }

    /// Picks the page as the user does.
    void choose(ObjectDetailPage page) { frame->pcObjectDetails->setCurrentIndex(static_cast<int>(page)); }
};

// One navigator object and what its pane must show. The name becomes the test's suffix, so it has
// to be unique in the suite and free of spaces. The tabs are joined by commas and the boxes by
// single spaces, as visibleTabs() and shownKindBoxes() produce them.
struct KindCase {
    const char* name;
    const char* schema;
    const char* folder;
    const char* object;
    const char* tabs;
    bool comment;
    const char* boxes;
};

class DetailsPerKind : public ObjectDetails, public testing::WithParamInterface<KindCase> {};

TEST_P(DetailsPerKind, showsTheKindsPagesCommentBoxAndScriptOptions)
{
    // Googletest builds a new fixture for each parameter, so no page has been chosen in this frame
    // before the selection. That is why the last check can expect Properties for every kind.
    const KindCase& param = GetParam();
    select(QString::fromLatin1(param.schema), QString::fromLatin1(param.folder), QString::fromLatin1(param.object));
    EXPECT_TRUE(frame->pnlDBDetails->isHidden());
    EXPECT_FALSE(frame->pnlObjectDetails->isHidden());
    EXPECT_EQ(frame->stObjectName->text(),
              QString::fromLatin1(param.schema) + QStringLiteral(" . ") + QString::fromLatin1(param.object));
    // An assertion and not an expectation: without a selected object the checks below would
    // describe the wrong pane, so the test stops here.
    ASSERT_NE(frame->GetSelectedObject(), nullptr);
    EXPECT_EQ(visibleTabs(), QString::fromLatin1(param.tabs));
    EXPECT_EQ(!frame->gbTableComment->isHidden(), param.comment);
    EXPECT_EQ(shownKindBoxes(), QString::fromLatin1(param.boxes));
    EXPECT_EQ(currentTab(), QStringLiteral("Properties"));
}

// The boxes stand in bit order, because shownKindBoxes() is compared as one string. Adjacent
// literals are joined without a separator, so each line but the last must end in a space.
constexpr const char* kTableBoxes =
    "cbGrants cbComments cbTriggers cbIndexes cbLOBStorage cbBlockAttributes cbStorage cbPlacement cbPartitioning "
    "cbNotNulls cbChecks cbUKs cbFKs cbEnabledNN cbEnabledCK cbEnabledUK cbEnabledFK cbInlineNN";
// Differs from the table's list by gaining cbForce and losing cbLOBStorage and cbPartitioning.
constexpr const char* kMatViewBoxes =
    "cbForce cbGrants cbComments cbTriggers cbIndexes cbBlockAttributes cbStorage cbPlacement cbNotNulls cbChecks "
    "cbUKs cbFKs cbEnabledNN cbEnabledCK cbEnabledUK cbEnabledFK cbInlineNN";

// Tabs and boxes are independent: the materialized view offers cbGrants and cbComments as script
// options, yet has neither a Grants page nor a visible comment box.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DetailsPerKind,
    testing::Values(
        KindCase{"directory", "SYS", "Directories", "DATA_DIR", "Properties,Script,Grants", false,
                 "cbReplace cbGrants"},
        KindCase{"library", "SCOTT", "Libraries", "EXTLIB", "Properties,Script,Grants", false, "cbReplace cbGrants"},
        KindCase{"databaseLink", "SCOTT", "Database Links", "REMOTE", "Properties,Script", false, ""},
        KindCase{"synonym", "SCOTT", "Synonyms", "EMPLOYEES", "Properties,Script", false, ""},
        KindCase{"sequence", "SCOTT", "Sequences", "EMP_SEQ", "Properties,Script,Grants", false, "cbGrants"},
        KindCase{"cluster", "SCOTT", "Clusters", "EMP_CLUSTER", "Properties,Storage,Script", false,
                 "cbIndexes cbBlockAttributes cbStorage cbPlacement"},
        KindCase{"table", "SCOTT", "Tables", "EMP",
                 "Properties,Storage,Overflow,Script,Grants,Columns,Constraints,Indexes,LOB Storage", true,
                 kTableBoxes},
        KindCase{"view", "SCOTT", "Views", "EMP_V", "Properties,Script,Grants,Columns", true,
                 "cbReplace cbForce cbGrants cbComments cbTriggers"},
        KindCase{"matViewWithoutGrantsPage", "SCOTT", "Materialized Views", "EMP_MV", "Properties,Script", false,
                 kMatViewBoxes},
        KindCase{"function", "SCOTT", "Functions", "GET_SAL", "Properties,Script,Grants", false, "cbReplace cbGrants"},
        KindCase{"procedure", "SCOTT", "Procedures", "RAISE_SAL", "Properties,Script,Grants", false,
                 "cbReplace cbGrants"},
        KindCase{"package", "SCOTT", "Packages", "EMP_PKG", "Properties,Script,Grants", false, "cbReplace cbGrants"},
        KindCase{"type", "SCOTT", "Types", "ADDRESS_T", "Properties,Script,Grants", false, "cbReplace cbGrants"},
        KindCase{"trigger", "SCOTT", "Triggers", "EMP_BIU", "Properties,Script", false, "cbReplace"},
        KindCase{"eventTrigger", "SCOTT", "Schema Triggers", "SCOTT_LOGON", "Properties,Script", false, "cbReplace"},
        KindCase{"index", "SCOTT", "Indexes", "EMP_PK", "Properties,Storage,Script", false,
                 "cbBlockAttributes cbStorage cbPlacement cbPartitioning"}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(ObjectDetails, eachKindReopensOnThePageLastChosenForIt)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    choose(ObjectDetailPage::Indexes);
    // DEPT is a different object of the same kind, which shows that the page is remembered for the
    // kind and not for the single table.
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("DEPT"));
    EXPECT_EQ(currentTab(), QStringLiteral("Indexes"));

    select(QStringLiteral("SCOTT"), QStringLiteral("Views"), QStringLiteral("EMP_V"));
    EXPECT_EQ(currentTab(), QStringLiteral("Properties")) << "opening a view is not a choice of its page";
    // The view in between was shown on Properties. Returning to a table must still give Indexes,
    // so switching pages by program may not overwrite what the user chose.
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    EXPECT_EQ(currentTab(), QStringLiteral("Indexes"));

    select(QStringLiteral("SCOTT"), QStringLiteral("Functions"), QStringLiteral("GET_SAL"));
    choose(ObjectDetailPage::Grants);
    select(QStringLiteral("SCOTT"), QStringLiteral("Procedures"), QStringLiteral("RAISE_SAL"));
    EXPECT_EQ(currentTab(), QStringLiteral("Grants")) << "functions and procedures share one page";
}

TEST_F(ObjectDetails, rememberedPagesSurviveClearing)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    choose(ObjectDetailPage::Constraints);
    // The frame itself stays alive while its model is cleared and replaced by a newly built one,
    // so the remembered page has to live outside the model.
    frame->ClearDatabase();
    frame->SetDatabase(orvo::testsupport::buildSampleModel());
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("DEPT"));
    EXPECT_EQ(currentTab(), QStringLiteral("Constraints"));
}

TEST_F(ObjectDetails, aSchemaAfterAnObjectShowsTheDatabaseAndKeepsTheScriptText)
{
    select(QStringLiteral("SCOTT"), QStringLiteral("Tables"), QStringLiteral("EMP"));
    // The text is typed in by the test, so any regeneration or clearing of the script during the
    // next selection would show up as a difference.
    frame->memoScript->setPlainText(QStringLiteral("CREATE TABLE EMP"));
    frame->tvNavigator->setCurrentIndex(child(navigator().rootIndex(), QStringLiteral("HR")));
    EXPECT_FALSE(frame->pnlDBDetails->isHidden());
    EXPECT_TRUE(frame->pnlObjectDetails->isHidden());
    EXPECT_EQ(frame->GetSelectedObject(), nullptr);
    EXPECT_EQ(frame->memoScript->toPlainText(), QStringLiteral("CREATE TABLE EMP"));

    const QModelIndex folder = child(child(navigator().rootIndex(), QStringLiteral("SCOTT")), QStringLiteral("Views"));
    // The view is selected first to bring the object pane back. Without this step the database
    // pane would still be up from the HR selection, and the folder check would pass without
    // testing anything.
    select(QStringLiteral("SCOTT"), QStringLiteral("Views"), QStringLiteral("EMP_V"));
    frame->tvNavigator->setCurrentIndex(folder);
    EXPECT_FALSE(frame->pnlDBDetails->isHidden()) << "a folder shows the database details";
}

// The service name is a wide string because it goes straight to the model's setter, while the
// expected text is narrow and is converted with fromLatin1(). With a service, the user and the
// service are joined by an at sign.
struct DatabaseCase {
    const char* name;
    const wchar_t* serviceName;
    const char* extractedBy;
};

class DatabaseDetails : public FrameFixture, public testing::WithParamInterface<DatabaseCase> {};

TEST_P(DatabaseDetails, showTheModelsDescription)
{
    // The name, server type, version and user are not set in this test. The model is completed
    // before the move, because the frame takes it over and the local variable must not be used
    // afterwards.
    auto model = namedModel();
    model->setServiceName(GetParam().serviceName);
    model->setDatabaseCharset(L"AL32UTF8");
    model->setNationalCharset(L"AL16UTF16");
    model->setArchiveName(L"Nightly");
    frame->SetDatabase(std::move(model));
    // The path is split after its last slash: /data/snaps/x.snp gives the location /data/snaps/,
    // slash kept, and the file name x.snp.
    frame->SetSnapshotFile(L"/data/snaps/x.snp");
    EXPECT_FALSE(frame->pnlDBDetails->isHidden());
    EXPECT_EQ(frame->edDatabaseName->text(), QStringLiteral("ORCL"));
    EXPECT_EQ(frame->edServerType->text(), QStringLiteral("ORACLE"));
    EXPECT_EQ(frame->edServerVersion->text(), QStringLiteral("10.2.0.1.0"));
    EXPECT_EQ(frame->edExtractedBy->text(), QString::fromLatin1(GetParam().extractedBy));
    EXPECT_EQ(frame->edExtractTimestamp->text(), QString());
    EXPECT_EQ(frame->edArchiveName->text(), QStringLiteral("Nightly"));
    EXPECT_EQ(frame->edDatabaseCharSetName->text(), QStringLiteral("AL32UTF8"));
    EXPECT_EQ(frame->edNationalCharSetName->text(), QStringLiteral("AL16UTF16"));
    EXPECT_EQ(frame->edLocation->text(), QStringLiteral("/data/snaps/"));
    EXPECT_EQ(frame->edFileName->text(), QStringLiteral("x.snp"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DatabaseDetails,
                         testing::Values(DatabaseCase{"withService", L"orcl.local", "SCOTT@orcl.local"},
                                         DatabaseCase{"withoutService", L"", "SCOTT"}),
                         [](const testing::TestParamInfo<DatabaseCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvo::test
