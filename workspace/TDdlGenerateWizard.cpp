/*
 * Runs a modal wizard that gathers the choices for a DDL script and hands them to a worker that
 * writes the files. Most choices live in state_: widget handlers change that model, and
 * updateControls copies it back while updating_ mutes the signals this raises. Encoding and target
 * version are read straight from their combo boxes instead. Generate stores the database, opens
 * the dialog, runs the worker and opens the dialog again after a failure. showEvent tells a fresh
 * start from such a reopening, so Generate must set its inputs before exec.
 */
#include "workspace/TDdlGenerateWizard.h"

#include "app/AppContext.h"
#include "app/Clock.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/RadioGroup.h"
#include "app/ShellService.h"
#include "app/TApplicationSettings.h"
#include "app/TMainForm.h"
#include "app/TProgressForm.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"
#include "workspace/DbViewRules.h"
#include "workspace/DdlGenScript.h"
#include "workspace/DdlGenerateRules.h"
#include "workspace/TRenameSchema.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvo {

namespace {

using S = DdlWizardState;

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

/// A radio group with none checked, set tight.
RadioGroup* radioGroup(const QString& title, const QStringList& items, QButtonGroup*& group, QWidget* parent)
{
    auto* box = new RadioGroup(title, items, -1, parent);
    box->itemLayout()->setContentsMargins(6, 2, 6, 2);
    box->itemLayout()->setSpacing(0);
    // The button group goes out through the reference parameter because callers need both parts:
    // the box for the layout and for enabling, the group for finding buttons by id.
    group = box->buttons();
    return box;
}

/// The row's buttons carry no control names and sit at its left; Back, Next and Finish carry accelerators.
WizardButtonRow ddlButtonRow()
{
    WizardButtonRow row = WizardButtonRow{}.withoutNames().withAccelerators();
    row.alignRight = false;
    return row;
}

/// Indents a dependent box under its source.
QWidget* indented(QWidget* widget)
{
    // The argument is returned so that a call can wrap makeBox inside addWidget or a braced list.
    widget->setContentsMargins(18, 0, 0, 0);
    return widget;
}

} // namespace

// The pages are built before the closing updateControls call, which writes to widgets on nearly
// all of them and would meet unset pointers if a page came later.
TDdlGenerateWizard::TDdlGenerateWizard(AppContext& context, QWidget* parent)
    : WizardShellOf(context, parent, kHelpDdlWizard), context_(context), state_(*context.settings, *context.messages)
{
    setObjectName(QStringLiteral("DdlGenerateWizard"));
    setWindowTitle(QStringLiteral("Create DDL Script"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    addPage(DdlPage::ScriptType, buildScriptTypePage(), DdlWizardState::HelpContextOf(DdlPage::ScriptType));
    addPage(DdlPage::NameFiles, buildNameFilesPage(), DdlWizardState::HelpContextOf(DdlPage::NameFiles));
    addPage(DdlPage::Schema, buildSchemaPage(), DdlWizardState::HelpContextOf(DdlPage::Schema));
    addPage(DdlPage::ObjectTypes, buildObjectTypesPage(), DdlWizardState::HelpContextOf(DdlPage::ObjectTypes));
    addPage(DdlPage::GrantTypes, buildGrantTypesPage(), DdlWizardState::HelpContextOf(DdlPage::GrantTypes));
    addPage(DdlPage::IndexTypes, buildIndexTypesPage(), DdlWizardState::HelpContextOf(DdlPage::IndexTypes));
    addPage(DdlPage::ConstraintTypes, buildConstraintTypesPage(),
            DdlWizardState::HelpContextOf(DdlPage::ConstraintTypes));
    addPage(DdlPage::Translation, buildTranslationPage(), DdlWizardState::HelpContextOf(DdlPage::Translation));
    addPage(DdlPage::Compatibility, buildCompatibilityPage(), DdlWizardState::HelpContextOf(DdlPage::Compatibility));

    // Placed in the shell's layout and not on a page, so it stays in view whichever page is
    // showing.
    cbOpenInEditor = new QCheckBox(QStringLiteral("Open in editor on completion"), this);
    cbOpenInEditor->setObjectName(QStringLiteral("cbOpenInEditor"));
    shellLayout()->setContentsMargins(8, 8, 8, 8);
    shellLayout()->addWidget(cbOpenInEditor);
    addButtonRow(ddlButtonRow());
    resize(435, 415);

    // clicked comes from the user and not from setChecked, so the refresh in updateControls does
    // not feed back into the model here.
    connect(cbOpenInEditor, &QCheckBox::clicked, this, [this](bool checked) { state_.openInEditor = checked; });
    connect(btnBack, &QPushButton::clicked, this, &TDdlGenerateWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TDdlGenerateWizard::btnNextClick);
    connect(btnFinish, &QPushButton::clicked, this, &TDdlGenerateWizard::btnFinishClick);
    updateControls();
}

TDdlGenerateWizard::~TDdlGenerateWizard() = default;

// The first call creates the wizard and the context keeps it; later calls return the same object
// and ignore their owner argument. The cast relies on the context's slot holding nothing but this
// class.
TDdlGenerateWizard& TDdlGenerateWizard::Instance(AppContext& context, QWidget* owner)
{
    if (!context.ddlGenerateWizard)
        context.ddlGenerateWizard = std::make_unique<TDdlGenerateWizard>(context, owner);
    return static_cast<TDdlGenerateWizard&>(*context.ddlGenerateWizard);
}

// Creates a box and files it in boxes_ under its id. updateControls walks the ids from 0 to
// kBoxCount - 1 without a null check, so a new id in the model needs a makeBox call in one of the
// page builders.
QCheckBox* TDdlGenerateWizard::makeBox(DdlWizardState::BoxId id, const char* name, const char* caption, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    boxes_[id] = box;
    // A click goes to the model first, whose rules may alter other boxes as well, so the whole
    // wizard is refreshed and not just this box.
    connect(box, &QCheckBox::clicked, this, [this, id](bool checked) {
        state_.ClickBox(id, checked);
        updateControls();
    });
    return box;
}

// The group's button ids serve directly as state_.scriptType, so the items must keep the order of
// the model's script type values, such as S::kPair and S::kGrants.
QWidget* TDdlGenerateWizard::buildScriptTypePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ScriptType"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(
        QStringLiteral("This wizard guides you through the steps of generating one or more DDL scripts from the "
                       "contents of the selected snapshot.  Choose the type of script(s) that you wish to create "
                       "and click \"Next\"."),
        page));
    QGroupBox* group = radioGroup(QStringLiteral("What type of script(s) do you want to create?"),
                                  {QStringLiteral("A single script that creates selected object types for the "
                                                  "selected schema"),
                                   QStringLiteral("A pair of pre and post data-load schema creation scripts"),
                                   QStringLiteral("A script containing grants for the selected object types"),
                                   QStringLiteral("A script containing constraints for the selected object types"),
                                   QStringLiteral("A script containing indexes for the selected object types")},
                                  rgScriptType, page);
    group->setObjectName(QStringLiteral("rgScriptType"));
    group->layout()->setSpacing(4);
    layout->addWidget(group);
    layout->addStretch();
    // Like the original radio group, only a change of the item counts as a click.
    connect(rgScriptType, &QButtonGroup::idToggled, this, [this](int type, bool checked) {
        // Moving from item 0 to item 1 raises one signal for each, and only the one for item 1,
        // with checked true, gets through. The updating_ test stops the signal that updateControls
        // causes when it checks the button itself.
        if (updating_ || !checked)
            return;
        state_.rgScriptTypeClick(type);
        updateControls();
    });
    return page;
}

QWidget* TDdlGenerateWizard::buildNameFilesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("NameFiles"));
    auto* layout = new QVBoxLayout(page);
    labelChooseFiles = wrappedLabel(QString(), page);
    labelChooseFiles->setObjectName(QStringLiteral("labelChooseFiles"));
    layout->addWidget(labelChooseFiles);

    labelPath = new QLabel(QStringLiteral("DDL Script Name"), page);
    edPath = new QLineEdit(page);
    edPath->setObjectName(QStringLiteral("edPath"));
    btnBrowse = new QPushButton(QStringLiteral("Browse"), page);
    // This label, its edit and its Browse button belong to the second script; updateControls shows
    // them only while path2Visible is set.
    labelPath2 = new QLabel(QStringLiteral("Post-Load DDL Script Name"), page);
    edPath2 = new QLineEdit(page);
    edPath2->setObjectName(QStringLiteral("edPath2"));
    btnBrowse2 = new QPushButton(QStringLiteral("Browse"), page);
    auto* files = new QGridLayout;
    files->addWidget(labelPath, 0, 0, 1, 2);
    files->addWidget(edPath, 1, 0);
    files->addWidget(btnBrowse, 1, 1);
    files->addWidget(labelPath2, 2, 0, 1, 2);
    files->addWidget(edPath2, 3, 0);
    files->addWidget(btnBrowse2, 3, 1);
    layout->addLayout(files);
    layout->addSpacing(12);
    layout->addWidget(wrappedLabel(
        QStringLiteral("Choose the character set encoding that the script(s) are to be written in..  \"DEFAULT\" "
                       "writes the script(s) in the current Windows character set."),
        page));
    layout->addWidget(new QLabel(QStringLiteral("Encoding"), page));
    // Left empty here. showEvent fills it on a fresh opening and stores the code page number as
    // item data, which GetCodePage reads back.
    cbCharSet = new QComboBox(page);
    cbCharSet->setObjectName(QStringLiteral("cbCharSet"));
    layout->addWidget(cbCharSet);
    layout->addStretch();

    // textEdited is raised by the user's editing and not by setText, so the model follows each
    // keystroke while updateControls can write the path without an echo.
    connect(edPath, &QLineEdit::textEdited, this, [this](const QString& text) { state_.path = text.toStdWString(); });
    connect(edPath2, &QLineEdit::textEdited, this, [this](const QString& text) { state_.path2 = text.toStdWString(); });
    // The model runs the file dialog, and the refresh then shows the path it holds. Without a
    // dialog service only the refresh takes place.
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        if (context_.fileDialogs)
            state_.btnBrowseClick(*context_.fileDialogs, this);
        updateControls();
    });
    connect(btnBrowse2, &QPushButton::clicked, this, [this] {
        if (context_.fileDialogs)
            state_.btnBrowse2Click(*context_.fileDialogs, this);
        updateControls();
    });
    return page;
}

QWidget* TDdlGenerateWizard::buildSchemaPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Schema"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(
        QStringLiteral("Select those schemas that are to be included in the generated DDL script(s)."), page));
    layout->addWidget(new QLabel(QStringLiteral("Schemas"), page));
    // Row n of this list stands for state_.schemas[n]. updateControls creates the rows, and the
    // list must not be sorted or filtered on its own, or ticks would land on other schemas.
    clbSchemas = new QListWidget(page);
    clbSchemas->setObjectName(QStringLiteral("clbSchemas"));
    clbSchemas->setContextMenuPolicy(Qt::CustomContextMenu);
    menuSchemas = new QMenu(clbSchemas);
    QAction* miSelectAllSchemas = menuSchemas->addAction(QStringLiteral("Select &All"));
    QAction* miUnselectAllSchemas = menuSchemas->addAction(QStringLiteral("&Unselect All"));
    btnSelectAll = new QPushButton(QStringLiteral("Select All"), page);
    btnUnselectAll = new QPushButton(QStringLiteral("Unselect All"), page);
    auto* row = new QHBoxLayout;
    row->addWidget(clbSchemas, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(btnSelectAll);
    column->addWidget(btnUnselectAll);
    column->addStretch();
    row->addLayout(column);
    layout->addLayout(row, 1);

    // Each connection below takes a copy of this lambda, because the local one is gone when the
    // function returns. The copy holds just the wizard pointer.
    const auto checkAll = [this](bool checked) {
        state_.SetAllSchemaChecks(checked);
        updateControls();
    };
    connect(btnSelectAll, &QPushButton::clicked, this, [checkAll] { checkAll(true); });
    connect(miSelectAllSchemas, &QAction::triggered, this, [checkAll] { checkAll(true); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [checkAll] { checkAll(false); });
    connect(miUnselectAllSchemas, &QAction::triggered, this, [checkAll] { checkAll(false); });
    // Item views report the point in viewport coordinates, so it is mapped through the viewport;
    // going through the list itself would shift the menu by the frame.
    connect(clbSchemas, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { menuSchemas->popup(clbSchemas->viewport()->mapToGlobal(point)); });
    // itemChanged is raised for text as well as for ticks, and also when updateControls sets them,
    // hence the updating_ test. row() gives -1 for an item that is not in the list, and the upper
    // bound keeps the index within schemas. No refresh follows, as a tick here changes nothing
    // else on the page.
    connect(clbSchemas, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = clbSchemas->row(item);
        if (!updating_ && row >= 0 && static_cast<std::size_t>(row) < state_.schemas.size())
            state_.schemas[row].checked = item->checkState() == Qt::Checked;
    });
    return page;
}

// Lays out three columns of boxes. Which boxes are ticked or enabled is not decided here: both
// come from the model with the next updateControls.
QWidget* TDdlGenerateWizard::buildObjectTypesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ObjectTypes"));
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(2);
    layout->addWidget(wrappedLabel(
        QStringLiteral("Choose the object types that you want included in the generated DDL script(s)."), page));
    // The stretch at the end pushes the widgets to the top, so columns of different length start
    // at the same height.
    const auto column = [](const std::vector<QWidget*>& widgets) {
        auto* layout = new QVBoxLayout;
        layout->setSpacing(0);
        for (QWidget* widget : widgets)
            layout->addWidget(widget);
        layout->addStretch();
        return layout;
    };
    auto* columns = new QHBoxLayout;
    columns->setSpacing(8);

    // Two members are kept for this group: rgStartWith finds and reports the chosen item, while
    // rgStartWithBox enables or disables the group as a whole.
    rgStartWithBox = radioGroup(QStringLiteral("Start With Clause"),
                                {QStringLiteral("As defined"), QStringLiteral("Last number")}, rgStartWith, page);
    rgStartWithBox->setObjectName(QStringLiteral("rgStartWith"));
    columns->addLayout(column({
        makeBox(S::cbPubDbLinks, "cbPubDbLinks", "Public DB Links", page),
        makeBox(S::cbPteDbLinks, "cbPteDbLinks", "Private DB Links", page),
        indented(makeBox(S::cbLnkPasswords, "cbLnkPasswords", "Passwords", page)),
        makeBox(S::cbPubSynonyms, "cbPubSynonyms", "Public Synonyms", page),
        makeBox(S::cbPteSynonyms, "cbPteSynonyms", "Private Synonyms", page),
        makeBox(S::cbDirectories, "cbDirectories", "Directories", page),
        makeBox(S::cbLibraries, "cbLibraries", "Libraries", page),
        makeBox(S::cbSequences, "cbSequences", "Sequences", page),
        rgStartWithBox,
        makeBox(S::cbDatabaseTriggers, "cbDatabaseTriggers", "Database Triggers", page),
        makeBox(S::cbSchemaTriggers, "cbSchemaTriggers", "Schema Triggers", page),
    }));

    // The constraint kinds with their Enabled (and In-line) boxes beside them.
    auto* tables = new QGridLayout;
    // Column 0 holds the constraint kind and column 1 its companion box. Not Nulls has two
    // companions, so In-line takes row 2 of column 1 with nothing beside it; rows without a
    // companion span both columns.
    tables->setVerticalSpacing(0);
    tables->setHorizontalSpacing(4);
    tables->addWidget(makeBox(S::cbTables, "cbTables", "Tables", page), 0, 0, 1, 2);
    tables->addWidget(indented(makeBox(S::cbNotNulls, "cbNotNulls", "Not Nulls", page)), 1, 0);
    tables->addWidget(makeBox(S::cbEnableNotNulls, "cbEnableNotNulls", "Enabled", page), 1, 1);
    tables->addWidget(makeBox(S::cbNotNullsInLine, "cbNotNullsInLine", "In-line", page), 2, 1);
    tables->addWidget(indented(makeBox(S::cbChecks, "cbChecks", "Checks", page)), 3, 0);
    tables->addWidget(makeBox(S::cbEnableChecks, "cbEnableChecks", "Enabled", page), 3, 1);
    tables->addWidget(indented(makeBox(S::cbUniqueKeys, "cbUniqueKeys", "Unique Keys", page)), 4, 0);
    tables->addWidget(makeBox(S::cbEnableUniqueKeys, "cbEnableUniqueKeys", "Enabled", page), 4, 1);
    tables->addWidget(indented(makeBox(S::cbForeignKeys, "cbForeignKeys", "Foreign Keys", page)), 5, 0);
    tables->addWidget(makeBox(S::cbEnableForeignKeys, "cbEnableForeignKeys", "Enabled", page), 5, 1);
    tables->addWidget(indented(makeBox(S::cbLOBStorage, "cbLOBStorage", "LOB Storage", page)), 6, 0, 1, 2);
    rgValidateConstraintsBox = radioGroup(
        QStringLiteral("Validate Constraints"),
        {QStringLiteral("Never"), QStringLiteral("As defined"), QStringLiteral("Always")}, rgValidateConstraints, page);
    rgValidateConstraintsBox->setObjectName(QStringLiteral("rgValidateConstraints"));
    tables->addWidget(rgValidateConstraintsBox, 7, 0, 1, 2);
    tables->addWidget(makeBox(S::cbObjectTriggers, "cbObjectTriggers", "Table/View Triggers", page), 8, 0, 1, 2);
    tables->addWidget(makeBox(S::cbIndexes, "cbIndexes", "Indexes", page), 9, 0, 1, 2);
    tables->addWidget(makeBox(S::cbComments, "cbComments", "Comments", page), 10, 0, 1, 2);
    tables->addWidget(makeBox(S::cbGrants, "cbGrants", "Grants", page), 11, 0, 1, 2);
    // Row 12 lies just past the last used row, 11, and takes up the spare height so that the boxes
    // stay together at the top. Another row of boxes means moving it down.
    tables->setRowStretch(12, 1);
    columns->addLayout(tables);

    columns->addLayout(column({
        makeBox(S::cbClusters, "cbClusters", "Clusters", page),
        makeBox(S::cbMatViews, "cbMatViews", "Materialized Views", page),
        indented(makeBox(S::cbMatViewLogs, "cbMatViewLogs", "Logs", page)),
        makeBox(S::cbViews, "cbViews", "Views", page),
        makeBox(S::cbProcedures, "cbProcedures", "Functions and Procedures", page),
        makeBox(S::cbPackages, "cbPackages", "Packages", page),
        indented(makeBox(S::cbPackageBodies, "cbPackageBodies", "Bodies", page)),
        makeBox(S::cbTypes, "cbTypes", "User Defined Types", page),
        indented(makeBox(S::cbTypeBodies, "cbTypeBodies", "Bodies", page)),
        makeBox(S::cbPartitioning, "cbPartitioning", "Partitioning", page),
        makeBox(S::cbPlacement, "cbPlacement", "Placement", page),
        makeBox(S::cbBlockAttributes, "cbBlockAttributes", "Block Attributes", page),
        makeBox(S::cbSegStorage, "cbSegStorage", "Segment Storage", page),
    }));
    layout->addLayout(columns, 1);

    // idClicked reports user clicks and not setChecked, so these two need no updating_ test,
    // unlike idToggled on the script type page. The ids are stored as they come, and
    // updateControls finds the button by the same number.
    connect(rgStartWith, &QButtonGroup::idClicked, this, [this](int item) { state_.startWithIndex = item; });
    connect(rgValidateConstraints, &QButtonGroup::idClicked, this,
            [this](int item) { state_.validateConstraintsIndex = item; });
    return page;
}

// The ids ending in 2 are entries of their own in the model, so Tables on this page and Tables on
// the object types page are stored apart.
QWidget* TDdlGenerateWizard::buildGrantTypesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ObjectsTypesForGrants"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(
        QStringLiteral("Choose the object types for which grants are to be included in the generated DDL script."),
        page));
    auto* grid = new QGridLayout;
    grid->addWidget(makeBox(S::cbDirectories2, "cbDirectories2", "Directories", page), 0, 0);
    grid->addWidget(makeBox(S::cbLibraries2, "cbLibraries2", "Libraries", page), 1, 0);
    grid->addWidget(makeBox(S::cbSequences2, "cbSequences2", "Sequences", page), 2, 0);
    grid->addWidget(makeBox(S::cbTables2, "cbTables2", "Tables", page), 3, 0);
    grid->addWidget(makeBox(S::cbViews2, "cbViews2", "Views", page), 4, 0);
    grid->addWidget(makeBox(S::cbMatViews2, "cbMatViews2", "Materialized Views", page), 0, 1);
    grid->addWidget(makeBox(S::cbProcedures2, "cbProcedures2", "Functions and Procedures", page), 1, 1);
    grid->addWidget(makeBox(S::cbPackages2, "cbPackages2", "Packages", page), 2, 1);
    grid->addWidget(makeBox(S::cbTypes2, "cbTypes2", "User Defined Types", page), 3, 1);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

// The first grid chooses which kinds of index go into the script, the second which clauses are
// written for them. Both use ids ending in 3, separate from the Partitioning or Placement boxes of
// the object types page.
QWidget* TDdlGenerateWizard::buildIndexTypesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ObjectsTypesForIndexes"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(
        QStringLiteral("Choose the object types for which indexes are to be included in the generated DDL script."),
        page));
    auto* kinds = new QGridLayout;
    kinds->addWidget(makeBox(S::cbClusterIndexes3, "cbClusterIndexes3", "Cluster Indexes", page), 0, 0);
    kinds->addWidget(makeBox(S::cbNormalTableIndexes3, "cbNormalTableIndexes3", "Normal Table Indexes", page), 1, 0);
    kinds->addWidget(makeBox(S::cbBitmapJoinIndexes3, "cbBitmapJoinIndexes3", "Bitmap-Join Indexes", page), 0, 1);
    kinds->addWidget(makeBox(S::cbFunctionIndexes3, "cbFunctionIndexes3", "Function Indexes", page), 1, 1);
    layout->addLayout(kinds);
    layout->addSpacing(12);
    layout->addWidget(wrappedLabel(QStringLiteral("Choose the options to be used when generating the indexes."), page));
    auto* options = new QGridLayout;
    options->addWidget(makeBox(S::cbPartitioning3, "cbPartitioning3", "Partitioning", page), 0, 0);
    options->addWidget(makeBox(S::cbPlacement3, "cbPlacement3", "Placement", page), 1, 0);
    options->addWidget(makeBox(S::cbBlockAttributes3, "cbBlockAttributes3", "Block Attributes", page), 0, 1);
    options->addWidget(makeBox(S::cbSegStorage3, "cbSegStorage3", "Storage", page), 1, 1);
    layout->addLayout(options);
    layout->addStretch();
    return page;
}

QWidget* TDdlGenerateWizard::buildConstraintTypesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ObjectTypesForConstraints"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(
        QStringLiteral("Choose the constraint types for that are to be included in the generated DDL script."), page));
    auto* grid = new QGridLayout;
    grid->addWidget(makeBox(S::cbChecks4, "cbChecks4", "Checks", page), 0, 0);
    grid->addWidget(makeBox(S::cbEnableChecks4, "cbEnableChecks4", "Enabled", page), 0, 1);
    grid->addWidget(makeBox(S::cbForeignKeys4, "cbForeignKeys4", "Foreign Keys", page), 1, 0);
    grid->addWidget(makeBox(S::cbEnableForeignKeys4, "cbEnableForeignKeys4", "Enabled", page), 1, 1);
    // A constraints script offers no unique keys; the pair is kept hidden.
    makeBox(S::cbUniqueKeys4, "cbUniqueKeys4", "Unique Keys", page)->hide();
    // Both boxes must exist although the user cannot reach them, because updateControls calls
    // through boxes_ for these ids too. They join no layout, so they take up no room on the page.
    makeBox(S::cbEnableUniqueKeys4, "cbEnableUniqueKeys4", "Enabled", page)->hide();
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

// Offers two ways to change owner names: substitution variables for all, or a rename for each
// entry in the list. MakeWorker passes on one or the other, never both.
QWidget* TDdlGenerateWizard::buildTranslationPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SchemaTranslation"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(QStringLiteral("Check the box below to use SQL*Plus substitution variables.  "
                                                  "Alternatively  you may rename each schema and role explicitly."),
                                   page));
    cbSubstituteSchemaNames = new QCheckBox(QStringLiteral("Use Substitution Variables"), page);
    cbSubstituteSchemaNames->setObjectName(QStringLiteral("cbSubstituteSchemaNames"));
    layout->addWidget(cbSubstituteSchemaNames);
    layout->addWidget(new QLabel(QStringLiteral("To rename a schema / role select it and click Rename."), page));
    lbSchemaTranslation = new QListWidget(page);
    lbSchemaTranslation->setObjectName(QStringLiteral("lbSchemaTranslation"));
    btnRename = new QPushButton(QStringLiteral("Rename"), page);
    btnReset = new QPushButton(QStringLiteral("Reset"), page);
    auto* row = new QHBoxLayout;
    row->addWidget(lbSchemaTranslation, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(btnRename);
    column->addWidget(btnReset);
    column->addStretch();
    row->addLayout(column);
    layout->addLayout(row, 1);

    // The model decides what the tick means for the list below; the refresh then applies
    // translationEnabled to the list and both buttons.
    connect(cbSubstituteSchemaNames, &QCheckBox::clicked, this, [this](bool checked) {
        state_.cbSubstituteSchemaNamesClick(checked);
        updateControls();
    });
    // updateControls clears and refills this list, and clear() can report row -1. Without the test
    // that -1 would overwrite selectedTranslationRow just before it is used to restore the
    // selection: with row 2 selected, each refresh would lose it.
    connect(lbSchemaTranslation, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!updating_)
            state_.selectedTranslationRow = row;
    });
    connect(btnRename, &QPushButton::clicked, this, &TDdlGenerateWizard::btnRenameClick);
    connect(btnReset, &QPushButton::clicked, this, [this] {
        state_.btnResetClick();
        updateControls();
    });
    return page;
}

QWidget* TDdlGenerateWizard::buildCompatibilityPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Compatibility"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(QStringLiteral("Choose the version of the database server that you want the "
                                                  "generated script(s) to be compatible with.   \"DEFAULT\" uses "
                                                  "the version shown below."),
                                   page));
    // Generate fills both server fields from the database. This one is more than a display, since
    // MakeWorker reads the server type back from its text.
    edServerType = new QLineEdit(page);
    edServerType->setObjectName(QStringLiteral("edServerType"));
    edServerType->setReadOnly(true);
    edServerType->setEnabled(false);
    edServerVersion = new QLineEdit(page);
    edServerVersion->setObjectName(QStringLiteral("edServerVersion"));
    edServerVersion->setReadOnly(true);
    edServerVersion->setEnabled(false);
    // Filled by showEvent. What counts is the position of the chosen item and not its text,
    // because MakeWorker passes the index to TargetVersionText.
    cbTargetVersion = new QComboBox(page);
    cbTargetVersion->setObjectName(QStringLiteral("cbTargetVersion"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Server Type"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Version"), page), 0, 1);
    grid->addWidget(edServerType, 1, 0);
    grid->addWidget(edServerVersion, 1, 1);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Target Compatibility"), page));
    layout->addWidget(cbTargetVersion);
    layout->addStretch();
    return page;
}

// Reads the number stored beside the encoding's name. With no current item the QVariant is invalid
// and the result is 0.
unsigned TDdlGenerateWizard::GetCodePage() const
{
    return cbCharSet->currentData().toUInt();
}

// 0 is the DEFAULT entry, and -1 comes back while the combo box is still empty.
int TDdlGenerateWizard::GetTargetVersionIndex() const
{
    return cbTargetVersion->currentIndex();
}

// Copies the model to the widgets, never the other way. updating_ is a plain flag and not a
// counter, so a handler that runs during the refresh must not call this method again: the inner
// call would clear the flag while the outer one is still writing.
void TDdlGenerateWizard::updateControls()
{
    updating_ = true;
    showPage(state_.page);
    setButtons({state_.backEnabled, state_.nextEnabled, state_.finishEnabled});
    cbOpenInEditor->setChecked(state_.openInEditor);
    // button() returns null for an id the group does not have, such as -1, and the group is then
    // left as it is.
    if (QAbstractButton* type = rgScriptType->button(state_.scriptType))
        type->setChecked(true);

    labelChooseFiles->setText(QString::fromStdWString(state_.labelChooseFiles));
    // setText moves the cursor to the end. Typing is not disturbed by this, because the textEdited
    // handlers store the path without coming here.
    edPath->setText(QString::fromStdWString(state_.path));
    edPath2->setText(QString::fromStdWString(state_.path2));
    labelPath2->setVisible(state_.path2Visible);
    edPath2->setVisible(state_.path2Visible);
    btnBrowse2->setVisible(state_.path2Visible);

    // Rows are created again only when their number differs, so ticking through the list keeps its
    // scroll position. With 3 rows and 5 schemas the list is cleared and 5 rows are made; with
    // equal numbers the loop below just rewrites name and tick. After this step the row count
    // matches schemas, which that loop needs for its index.
    if (clbSchemas->count() != static_cast<int>(state_.schemas.size())) {
        clbSchemas->clear();
        for (const DdlWizardState::SchemaEntry& entry : state_.schemas) {
            auto* item = new QListWidgetItem(QString::fromStdWString(entry.name), clbSchemas);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    for (int row = 0; row < clbSchemas->count(); ++row) {
        QListWidgetItem* item = clbSchemas->item(row);
        item->setText(QString::fromStdWString(state_.schemas[row].name));
        item->setCheckState(state_.schemas[row].checked ? Qt::Checked : Qt::Unchecked);
    }

    for (int id = 0; id < DdlWizardState::kBoxCount; ++id) {
        const DdlWizardState::Box& value = state_.boxes[id];
        boxes_[id]->setChecked(value.checked);
        boxes_[id]->setEnabled(value.enabled);
    }
    if (QAbstractButton* item = rgStartWith->button(state_.startWithIndex))
        item->setChecked(true);
    rgStartWithBox->setEnabled(state_.startWithEnabled);
    if (QAbstractButton* item = rgValidateConstraints->button(state_.validateConstraintsIndex))
        item->setChecked(true);
    rgValidateConstraintsBox->setEnabled(state_.validateConstraintsEnabled);

    cbSubstituteSchemaNames->setChecked(state_.substituteSchemaNames);
    btnRename->setEnabled(state_.translationEnabled);
    btnReset->setEnabled(state_.translationEnabled);
    lbSchemaTranslation->setEnabled(state_.translationEnabled);
    // The rows are rebuilt on each refresh, so the selection has to be put back from the model
    // afterwards. A row of -1 leaves nothing selected.
    lbSchemaTranslation->clear();
    for (const std::wstring& text : state_.translationRows)
        lbSchemaTranslation->addItem(QString::fromStdWString(text));
    lbSchemaTranslation->setCurrentRow(state_.selectedTranslationRow);
    updating_ = false;
}

// Takes one of three paths: a show event from the window system changes nothing, a reopening after
// a failed run keeps the choices, and a fresh opening calls FormShow and refills both combo boxes.
// exec triggers this event, so state_.database and keepChoices_ must be set by then.
void TDdlGenerateWizard::showEvent(QShowEvent* event)
{
    // A window restored from minimised keeps its state.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    if (keepChoices_) {
        // Open again after a failed run: the files are there to be changed, every other choice as it was.
        state_.FormReopen();
        updateControls();
        QDialog::showEvent(event);
        edPath->setFocus();
        edPath->selectAll();
        // Returns before the combo boxes are refilled. Encoding and target version are held there
        // and not in the model, so refilling them would lose what the user chose.
        return;
    }
    state_.FormShow();

    cbCharSet->clear();
    std::vector<std::pair<std::wstring, unsigned>> codePages;
    // The return value is the index to preselect. It refers to the order of the filled vector, so
    // the entries must be added below in that same order.
    const int selected = context_.settings->listCodePages(codePages);
    for (const auto& [name, codePage] : codePages)
        cbCharSet->addItem(QString::fromStdWString(name), codePage);
    cbCharSet->setCurrentIndex(selected);

    cbTargetVersion->clear();
    // The order is a contract with TargetVersionText, which gets only the index: choosing "Oracle
    // 8i (8.1)" passes 3. A new version needs a matching change there.
    cbTargetVersion->addItems({QStringLiteral("DEFAULT"), QStringLiteral("Oracle 7 (7.3)"),
                               QStringLiteral("Oracle 8 (8.0)"), QStringLiteral("Oracle 8i (8.1)"),
                               QStringLiteral("Oracle 9i (9.0)"), QStringLiteral("Oracle 9iR2 (9.2)"),
                               QStringLiteral("Oracle 10g (10.1)")});
    cbTargetVersion->setCurrentIndex(0);

    // Empties the list so that updateControls builds it anew. With an equal number of schemas it
    // would otherwise reuse the rows, and with them the selection and scroll position of the last
    // opening.
    clbSchemas->clear();
    updateControls();
    QDialog::showEvent(event);
    if (QAbstractButton* type = rgScriptType->checkedButton())
        type->setFocus();
}

// Minimising arrives as a spontaneous event and leaves the model alone. accept() hides the dialog
// too, so FormHide runs before RunScripts reads the model and has to leave intact what MakeWorker
// needs.
void TDdlGenerateWizard::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        state_.FormHide();
    QDialog::hideEvent(event);
}

void TDdlGenerateWizard::btnNextClick()
{
    const DdlPage before = state_.page;
    state_.btnNextClick();
    updateControls();
    // Still being on the file page means the model did not let the user go on, so the focus
    // returns to the first path for correction.
    if (before == DdlPage::NameFiles && state_.page == before)
        edPath->setFocus();
}

void TDdlGenerateWizard::btnBackClick()
{
    state_.btnBackClick();
    updateControls();
}

// A true result from the model closes the dialog as accepted, which is what lets Generate go on to
// RunScripts. Otherwise the dialog stays open, and the refresh shows whatever the model changed,
// such as the page.
void TDdlGenerateWizard::btnFinishClick()
{
    if (state_.btnFinishClick())
        accept();
    else
        updateControls();
}

void TDdlGenerateWizard::btnRenameClick()
{
    // The model supplies the names and the selected index and learns from the result whether the
    // dialog was accepted. The dialog is shared and receives a pointer to the names, so both
    // values are set again before each exec.
    state_.btnRenameClick([this](std::vector<std::wstring>& names, int index) {
        TRenameSchema& dialog = TRenameSchema::Instance(context_, this);
        dialog.SetNames(&names);
        dialog.SetIndex(index);
        return dialog.exec() == QDialog::Accepted;
    });
    updateControls();
}

// The qualified name is needed: inside the class, the plain name finds this member, which takes no
// argument, and hides the free function.
schema::DdlContentMask TDdlGenerateWizard::BuildContentMask() const
{
    return orvo::BuildContentMask(state_);
}

// Turns the model, the combo boxes and the settings into a worker that is ready to run. It is
// called after the dialog has closed; the hidden widgets still hold their values.
std::unique_ptr<DdlGenScript> TDdlGenerateWizard::MakeWorker(const schema::Database& database) const
{
    const TApplicationSettings& settings = *context_.settings;
    const std::wstring ownerTemplate = state_.substituteSchemaNames ? settings.getOwnershipTemplate() : L"";
    // The second path is passed on for a pair only, so that text left in path2 cannot lead to a
    // second file for another script type.
    const std::wstring second = state_.scriptType == S::kPair ? state_.path2 : L"";
    auto worker = std::make_unique<DdlGenScript>(settings, database, state_.path, second, GetCodePage(),
                                                 getDdlOptions(settings), BuildContentMask(), ownerTemplate);
    // A filter is set only when the selection is smaller than the list. With 3 of 5 schemas chosen
    // the worker gets the filter; with 5 of 5, or a null selection, it gets none.
    const sql::IdentifierSet* selection = state_.GetSelection();
    if (selection != nullptr && selection->size() != state_.schemas.size())
        worker->setSchemaFilter(selection);
    // With substitution variables the translation page is disabled and its renames do not apply.
    if (!state_.substituteSchemaNames) {
        sql::IdentMap renames;
        for (const auto& [from, to] : state_.renames)
            renames.emplace(sql::Identifier(from), sql::Identifier(to));
        worker->setSchemaMap(renames);
    }
    // The server type is the text Generate put into the read-only field, while the version follows
    // the chosen compatibility entry.
    worker->setTarget(edServerType->text().toStdWString(), TargetVersionText(GetTargetVersionIndex()));
    // True for the three script types that hold grants, constraints or indexes alone; the single
    // script and the pre and post-load pair pass false.
    worker->setDependentObjectsOnly(state_.scriptType == S::kGrants || state_.scriptType == S::kConstraints ||
                                    state_.scriptType == S::kIndexes);
    const VersionInfo& version = context_.versionInfo;
    // The values are matched by position, so their order has to follow the fields of the receiving
    // type.
    worker->setVersionInfo({version.getProductName(), version.getInternalName(), version.getComments(),
                            version.getFileVersion(), version.getLegalCopyright()});
    // The worker gets a pointer to the context's stream and not a stream of its own, so the
    // context must outlive the run.
    worker->setLogStream(&context_.logStream);
    return worker;
}

// Returns true only when the scripts were generated. A cancelled dialog or a cancelled run gives
// false, while a failed run opens the dialog again: one failure followed by a success means two
// exec calls and a result of true. The model keeps a pointer to the database, which must therefore
// stay alive throughout.
bool TDdlGenerateWizard::Generate(schema::Database& database, const std::wstring& snapshotFile)
{
    state_.database = &database;
    state_.snapshotFile = snapshotFile;
    edServerType->setText(QString::fromStdWString(database.getServerType()));
    edServerVersion->setText(QString::fromStdWString(database.getServerVersion()));
    // The wizard object is reused between calls. A flag left over from an earlier failure would
    // make the first showing skip the fresh setup and present choices made for another database.
    keepChoices_ = false;
    for (;;) {
        if (exec() != QDialog::Accepted)
            return false;
        const ProgressResult result = RunScripts(database);
        // Only prFailed goes round the loop again; a cancelled run ends the call like a cancelled
        // dialog.
        if (result != prFailed)
            return result == prSucceeded;
        // The worker's message said why; the wizard opens again with what the user chose.
        keepChoices_ = true;
    }
}

// Runs the worker, writes the status text and then opens the files if asked to. The result tells
// how the generation went and not whether an editor was opened, because Generate answers prFailed
// by showing the wizard again.
ProgressResult TDdlGenerateWizard::RunScripts(schema::Database& database)
{
    // Without a clock both readings are 0, and the completion text is still written.
    const auto ticks = [this] { return context_.clock ? context_.clock->milliseconds() : 0; };
    const auto status = [this](const std::wstring& text) {
        if (context_.mainForm)
            context_.mainForm->SetStatusText(text);
    };
    const std::uint32_t start = ticks();
    TProgressForm* progress = context_.progressForm.get();
    // A missing progress form counts as cancelled. With prFailed, Generate would open the wizard
    // again and again, as no further attempt could succeed either.
    if (progress == nullptr)
        return prCancelled;
    progress->setWindowTitle(QStringLiteral("Creating DDL script"));
    // The worker takes copies of everything it reads from the wizard; the model stays put under the modal dialog.
    const ProgressResult result = progress->RunThread(MakeWorker(database));
    if (result != prSucceeded) {
        // Clears the status line, so that the completion text of an earlier run does not stand
        // there after one that was cancelled or failed.
        status(L"");
        return result;
    }
    status(completedStatus(L"DDL Generation completed", Clock::elapsed(start, ticks())));
    if (!state_.openInEditor)
        return prSucceeded;

    const TApplicationSettings& settings = *context_.settings;
    EditorLaunch launch;
    launch.confirm = settings.getConfirmEditorLaunch();
    launch.thresholdMiB = settings.getDDLFileEdConfirmThreshold();
    launch.firstFile = state_.path;
    launch.secondFile = state_.scriptType == S::kPair ? state_.path2 : L"";
    // The sizes matter only for the question to the user, so the files are not looked up when
    // confirmation is switched off. The second size is read only when there is a second file.
    if (launch.confirm != 0) {
        launch.firstSize = GetFileSizeByName(launch.firstFile);
        if (!launch.secondFile.empty())
            launch.secondSize = GetFileSizeByName(launch.secondFile);
    }
    // An empty result means there is nothing to ask, and the files are opened straight away.
    if (const std::optional<std::wstring> question = EditorQuestion(launch)) {
        // Any answer but Yes skips the editor, yet the result is still prSucceeded, since the
        // scripts have already been written.
        if (context_.messages->show(MessageType::Confirmation, *question, mbYes | mbNo, kHelpValidation) != mbYes)
            return prSucceeded;
    }
    if (context_.shell) {
        context_.shell->OpenFileInEditor(launch.firstFile);
        if (!launch.secondFile.empty())
            context_.shell->OpenFileInEditor(launch.secondFile);
    }
    return prSucceeded;
}

} // namespace orvo
