/*
 * Edits the application settings on pages chosen from a tree and writes them back when the dialog
 * is accepted. A table ties each bound control, by object name, to a getter and a setter; loading
 * and storing both walk it, so the page code and the table must use the same names. The page
 * caption is the second key: it links tree node, stacked page and help context. Showing the dialog
 * loads the controls, and done() stores, applies and saves them. The version check can veto both a
 * change of page and OK.
 */
#include "app/TOptionsForm.h"

#include "app/AppContext.h"
#include "app/DialogKeys.h"
#include "app/HelpService.h"
#include "app/MessageService.h"
#include "app/RadioGroup.h"
#include "app/TApplicationSettings.h"
#include "foundation/HelpContexts.h"
#include "schema/OraVersion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace orvo {

namespace {

using Settings = TApplicationSettings;

// Decides which widget class the load and store loops look up and how they convert its value.
// Version is handled exactly like Text there; what sets it apart is the getter and setter in its
// row, which go through OraVersion.
enum class Kind { Check, Radio, Combo, Text, Integer, Version, Lines };

// One row per bound control. A widget with this object name, and of the class its kind implies,
// must have been built before LoadControls() runs, because the lookup result is used directly.
struct Binding {
    const char* control;
    Kind kind;
    // Plain function pointers, so the lambdas that fill them cannot capture anything; the settings
    // object is handed in on each call.
    QVariant (*get)(const Settings&);
    void (*set)(Settings&, const QVariant&);
    /// What an integer field stores when its text is not a number.
    int defaultValue;
};

// Expands to two lambdas with a comma between them and so fills both the get and the set field of
// a row: ORVO_BOOL(ShowHints) calls getShowHints() and setShowHints(). It also serves the radio
// group rgDefaultOwnership, where true loads as item 1, "Use template", and item 1 is stored as
// true.
#define ORVO_BOOL(name)                                                                                                \
    [](const Settings& s) { return QVariant(s.get##name()); },                                                         \
        [](Settings& s, const QVariant& v) { s.set##name(v.toBool()); }
// For radio groups and the combo box the integer is the item index itself, so the order of the
// items on the page is part of the stored format.
#define ORVO_INT(name)                                                                                                 \
    [](const Settings& s) { return QVariant(s.get##name()); },                                                         \
        [](Settings& s, const QVariant& v) { s.set##name(v.toInt()); }
// The settings hold wide strings and the controls QString, so the text is converted once in each
// direction.
#define ORVO_STR(name)                                                                                                 \
    [](const Settings& s) { return QVariant(QString::fromStdWString(s.get##name())); },                                \
        [](Settings& s, const QVariant& v) { s.set##name(v.toString().toStdWString()); }

// clang-format off
const Binding kBindings[] = {
    {"cbPromptSaveSnapshot", Kind::Check, ORVO_BOOL(PromptSaveSnapshot), 0},
    {"cbPromptOnClearSnapshot", Kind::Check, ORVO_BOOL(PromptOnClearSnapshot), 0},
    {"cbShowHints", Kind::Check, ORVO_BOOL(ShowHints), 0},
    {"cbUseLargeIconsOnToolBars", Kind::Check, ORVO_BOOL(UseLargeIconsOnToolBars), 0},
    {"cbUseCaptionsOnToolBars", Kind::Check, ORVO_BOOL(UseCaptionsOnToolBars), 0},
    {"cbAlterWorkingDir", Kind::Check, ORVO_BOOL(AlterWorkingDir), 0},
    {"cbSavePasswords", Kind::Check, ORVO_BOOL(LoginHistorySavePasswords), 0},
    {"cbEncryptPasswords", Kind::Check, ORVO_BOOL(LoginHistoryEncryptPasswords), 0},
    {"cbSaveSnapshotsZipped", Kind::Check, ORVO_BOOL(SaveSnapshotsZipped), 0},
    {"edLoginHistorySize", Kind::Integer, ORVO_INT(LoginHistoryRetain), 100},
    {"cbSingleInstance", Kind::Check, ORVO_BOOL(SingleInstance), 0},
    {"rgWindowState", Kind::Radio, ORVO_INT(StartupWindowState), 0},
    {"rgWorkingDir", Kind::Radio, ORVO_INT(StartupWorkingDir), 0},
    {"cbWarnOnUnmappedChar", Kind::Check, ORVO_BOOL(WarnOnUnmappedChar), 0},
    {"cbShowCodePageID", Kind::Check, ORVO_BOOL(ShowCodePageID), 0},
    {"cbAddBOMtoSnapshots", Kind::Check, ORVO_BOOL(AddBOMtoSnapshots), 0},
    {"cbAddBOMtoLogs", Kind::Check, ORVO_BOOL(AddBOMtoLogs), 0},
    {"cbAddBOMtoScripts", Kind::Check, ORVO_BOOL(AddBOMtoScripts), 0},
    {"cbAddBOMtoConfigFiles", Kind::Check, ORVO_BOOL(AddBOMtoConfigFiles), 0},
    {"cbNLTranslationForSnapshots", Kind::Check, ORVO_BOOL(NLTranslationForSnapshots), 0},
    {"cbNLTranslationForLogs", Kind::Check, ORVO_BOOL(NLTranslationForLogs), 0},
    {"cbNLTranslationForScripts", Kind::Check, ORVO_BOOL(NLTranslationForScripts), 0},
    {"cbNLTranslationForConfigFiles", Kind::Check, ORVO_BOOL(NLTranslationForConfigFiles), 0},
    {"edSnpExt", Kind::Text, ORVO_STR(SNPFileExt), 0},
    {"edDdlExt", Kind::Text, ORVO_STR(DDLFileExt), 0},
    {"edDmpExt", Kind::Text, ORVO_STR(DMPFileExt), 0},
    {"edDatExt", Kind::Text, ORVO_STR(DATFileExt), 0},
    {"edCtlExt", Kind::Text, ORVO_STR(CTLFileExt), 0},
    {"edXmlExt", Kind::Text, ORVO_STR(XMLFileExt), 0},
    {"edHtmlExt", Kind::Text, ORVO_STR(HTMLFileExt), 0},
    {"cbLineNumbers", Kind::Check, ORVO_BOOL(DisplayLineNumbers), 0},
    {"rgCodePresentation", Kind::Radio, ORVO_INT(CodeDiffsPresentation), 0},
    {"rgCodeDiffsDisplayMethod", Kind::Radio, ORVO_INT(CodeDiffsDisplayMethod), 0},
    {"cbShowMappingsForGrants", Kind::Check, ORVO_BOOL(ShowMappingsForGrants), 0},
    {"edExtDiffViewerCommand", Kind::Text, ORVO_STR(ExternalDiffViewerCommand), 0},
    {"edExtDiffViewerArguments", Kind::Text, ORVO_STR(ExternalDiffViewerArguments), 0},
    {"edExtDiffViewerMatchCase", Kind::Text, ORVO_STR(ExternalDiffViewerMatchCase), 0},
    {"edExtDiffViewerIgnoreCase", Kind::Text, ORVO_STR(ExternalDiffViewerIgnoreCase), 0},
    {"edExtDiffViewerMatchSpaces", Kind::Text, ORVO_STR(ExternalDiffViewerMatchSpaces), 0},
    {"edExtDiffViewerIgnoreSpans", Kind::Text, ORVO_STR(ExternalDiffViewerIgnoreSpans), 0},
    {"edExtDiffViewerIgnoreAllSpaces", Kind::Text, ORVO_STR(ExternalDiffViewerIgnoreAllSpaces), 0},
    {"edExtDiffViewerMatchBLines", Kind::Text, ORVO_STR(ExternalDiffViewerMatchBlankLines), 0},
    {"edExtDiffViewerIgnoreBLines", Kind::Text, ORVO_STR(ExternalDiffViewerIgnoreBlankLines), 0},
    {"edExtDiffViewerThreshold", Kind::Integer, ORVO_INT(ExternalDiffViewerThreshold), 0},
    {"cbExtDiffViewerEnabled", Kind::Check, ORVO_BOOL(ExternalDiffViewerEnabled), 0},
    {"cbExtDiffViewerUseForSQL", Kind::Check, ORVO_BOOL(ExternalDiffViewerUseForSQL), 0},
    {"cbExtDiffViewerAsUTF8", Kind::Check, ORVO_BOOL(ExternalDiffViewerEncodeAsUTF8), 0},
    {"cbExtDiffViewerAddBOM", Kind::Check, ORVO_BOOL(ExternalDiffViewerAddBOM), 0},
    {"cbOracleUTF8Encoding", Kind::Combo, ORVO_INT(UTF8Encoding), 0},
    {"cbOracleDSNTranslation", Kind::Check, ORVO_BOOL(OracleDSNTranslation), 0},
    {"edOracleDfltLisenerPort", Kind::Integer, ORVO_INT(OracleDfltLisenerPort), 1521},
    {"edOracleRegistryKey", Kind::Text, ORVO_STR(OracleRegistryKey), 0},
    {"cbShowVerifyOfOraConfig", Kind::Check, ORVO_BOOL(ShowVerifyOfOraConfig), 0},
    {"cbSuppressOraConfigWarnings", Kind::Check, ORVO_BOOL(SuppressOraConfigWarnings), 0},
    {"cbLoadFromTNSNamesFile", Kind::Check, ORVO_BOOL(DoTNSNamesLookup), 0},
    {"rgUseBaseTableCatalogs", Kind::Radio, ORVO_INT(UseBaseTables), 0},
    {"edUseBaseVersion", Kind::Version,
     [](const Settings& s) { return QVariant(QString::fromStdWString(s.getUseBaseTablesVersion().toString())); },
     [](Settings& s, const QVariant& v) { s.setUseBaseTablesVersion(schema::OraVersion(v.toString().toStdWString())); },
     0},
    {"cbUseSelectCatalogRole", Kind::Check, ORVO_BOOL(UseSelectCatalogRole), 0},
    {"cbIncludeRefFKs", Kind::Check, ORVO_BOOL(IncludeRefFKs), 0},
    {"cbPreferCharLengthSemantics", Kind::Check, ORVO_BOOL(PreferCharLengthSemantics), 0},
    {"edMaxDataDefaultExprLength", Kind::Integer, ORVO_INT(MaxDataDefaultExprLength), 500},
    {"edMaxCheckExprLength", Kind::Integer, ORVO_INT(MaxCheckExprLength), 1000},
    {"edMaxIndexExprLength", Kind::Integer, ORVO_INT(MaxIndexExprLength), 500},
    {"edMaxHighValExprLength", Kind::Integer, ORVO_INT(MaxHighValExprLength), 1000},
    {"rgDisplayCharLengthUnit", Kind::Radio, ORVO_INT(DisplayOfCharLengthUnit), 0},
    {"cbCloakDbLinkPasswords", Kind::Check, ORVO_BOOL(CloakDbLinkPasswords), 0},
    {"rgKeyWordStyle", Kind::Radio, ORVO_INT(KeyWordStyle), 0},
    {"rgIdentifierStyle", Kind::Radio, ORVO_INT(IdentifierStyle), 0},
    {"edDdlIndent", Kind::Integer, ORVO_INT(DDLIndent), 2},
    {"edDdlRightMargin", Kind::Integer, ORVO_INT(DDLRightMargin), 80},
    {"rgSqlTerm", Kind::Radio, ORVO_INT(SQLPlusStdTerm), 0},
    {"rgDefaultOwnership", Kind::Radio, ORVO_BOOL(UseOwnershipTemplate), 0},
    {"edOwnershipTemplate", Kind::Lines, ORVO_STR(OwnershipTemplate), 0},
    {"cbDefaultPartitioning", Kind::Check, ORVO_BOOL(Partitioning), 0},
    {"cbDefaultPlacement", Kind::Check, ORVO_BOOL(Placement), 0},
    {"cbDefaultBlockAttributes", Kind::Check, ORVO_BOOL(BlockAttributes), 0},
    {"cbDefaultSegmentStorage", Kind::Check, ORVO_BOOL(SegmentStorage), 0},
    {"rgDefaultStartWith", Kind::Radio, ORVO_INT(DDLStartWith), 0},
    {"cbEditDdlFiles", Kind::Check, ORVO_BOOL(EditDDLFiles), 0},
    {"edDdlEditorCommand", Kind::Text, ORVO_STR(DDLEditorCommand), 0},
    {"rgConfirmEditorLaunch", Kind::Radio, ORVO_INT(ConfirmEditorLaunch), 0},
    {"edConfirmThreshold", Kind::Integer, ORVO_INT(DDLFileEdConfirmThreshold), 1},
    {"edRowsPerCommit", Kind::Integer, ORVO_INT(RowsPerCommit), 100},
    {"edRowsPerCommitLong", Kind::Integer, ORVO_INT(RowsPerCommitLong), 10},
    {"cbForceDropDefault", Kind::Check, ORVO_BOOL(ForceDropOfColumnDefaults), 0},
};
// clang-format on

#undef ORVO_BOOL
#undef ORVO_INT
#undef ORVO_STR

// Ties a page caption to its help context. The caption must match the one given in buildPages()
// exactly, as btnHelpClick() compares the two texts.
struct PageHelp {
    const char* caption;
    HelpContext context;
};

// Covers the heading pages as well as the option pages; the "DDL" heading shares the context of
// the "Database" heading.
const PageHelp kPageHelp[] = {
    {"General", kHelpOptionsGeneral},
    {"Start Up", kHelpOptionsStartUp},
    {"Files", kHelpOptionsFiles},
    {"Delta View", kHelpOptionsDeltaView},
    {"Ext Diff Viewer", kHelpOptionsDiffViewer},
    {"Oracle Client", kHelpOptionsOracleClient},
    {"Schema Capture", kHelpOptionsCapture},
    {"Browser", kHelpOptionsBrowser},
    {"Style", kHelpOptionsStyle},
    {"SQL*Plus", kHelpOptionsSqlPlus},
    {"Generation", kHelpOptionsGeneration},
    {"Editor", kHelpOptionsEditor},
    {"Synchronization", kHelpOptionsSync},
    {"Database", kHelpOptionsDatabase},
    {"DDL", kHelpOptionsDatabase},
};

// Must equal the caption of the page that holds edUseBaseVersion: tvOptionsChanging() compares
// against it, and with a different text the version would go unchecked.
const char* const kSchemaCapture = "Schema Capture";
// Dynamic property on each stacked page that holds its caption, so that a page can be found from a
// tree node without relying on equal positions in tree and stack.
const char* const kPageCaption = "pageCaption";
// Dynamic property on a line edit that holds one of the filter values below. Its mere presence
// makes the constructor install the event filter.
const char* const kFilter = "keyFilter";
// Filter values start at 1 because 0 means "no filter" in PageBuilder::field() and is also what
// eventFilter() reads from a widget without the property.
constexpr int kExtensionFilter = 1;
constexpr int kDigitsFilter = 2;
constexpr int kExtensionLength = 10;
constexpr int kCommandLength = 255;

/// The blank and printable ASCII punctuation except '-', '_' and '~'.
bool dropsFromExtension(char32_t ch)
{
    // The gaps between the ranges let through '-' (0x2D), the digits, the letters, '_' (0x5F) and
    // '~' (0x7E). A dot is 0x2E and falls into the second range, so typing ".snp" leaves "snp".
    // Control characters and everything above 0x7E pass.
    return (ch >= 0x20 && ch <= 0x2C) || (ch >= 0x2E && ch <= 0x2F) || (ch >= 0x3A && ch <= 0x40) ||
           (ch >= 0x5B && ch <= 0x5E) || ch == 0x60 || (ch >= 0x7B && ch <= 0x7D);
}

/// Printable ASCII other than a digit.
bool dropsFromDigits(char32_t ch)
{
    // '5' is 0x35, lies between the two ranges and stays; '-' is 0x2D and is dropped, so no
    // negative number can be typed. Control characters such as Backspace (0x08) lie below 0x20 and
    // must pass, or the field could not be edited.
    return (ch >= 0x20 && ch <= 0x2F) || (ch >= 0x3A && ch <= 0x7E);
}

/// Builds the controls of one page; each call adds below the previous one.
class PageBuilder {
public:
    // Holds two plain pointers and owns nothing: the widgets belong to their Qt parent. A copy of
    // a builder therefore adds to the same layout as the builder it was copied from.
    PageBuilder(QWidget* owner, QVBoxLayout* layout) : owner_(owner), layout_(layout) {}

    // Returns a second builder for the inside of the new box, while this one goes on adding below
    // the box. This is how nested groups are made: keep the outer builder and use the returned one
    // for the inner controls.
    PageBuilder group(const QString& title)
    {
        auto* box = new QGroupBox(title, owner_);
        auto* inner = new QVBoxLayout(box);
        layout_->addWidget(box);
        return PageBuilder(box, inner);
    }
    // The object name is the key by which the bindings and the enable rules find the box.
    // Disabling it only stops the user: its value is still loaded and stored, since neither loop
    // looks at the enabled state.
    QCheckBox* check(const char* name, const QString& caption, bool disabled = false)
    {
        auto* box = new QCheckBox(caption, owner_);
        box->setObjectName(QString::fromLatin1(name));
        box->setEnabled(!disabled);
        layout_->addWidget(box);
        return box;
    }
    // Returned as a QGroupBox, the type under which the load and store loops and the enable rules
    // look it up again.
    QGroupBox* radio(const char* name, const QString& title, const QStringList& items, bool disabled = false)
    {
        auto* box = new RadioGroup(title, items, -1, owner_);
        box->setObjectName(QString::fromLatin1(name));
        box->setEnabled(!disabled);
        layout_->addWidget(box);
        return box;
    }
    // A filter or maxLength of 0 means none, and an empty suffix adds no trailing label. Label,
    // edit and suffix share one row, in which the edit takes the spare width.
    QLineEdit* field(const char* name, const QString& label, int filter = 0, int maxLength = 0, bool disabled = false,
                     const QString& suffix = QString())
    {
        auto* row = new QHBoxLayout;
        auto* edit = new QLineEdit(owner_);
        edit->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        // Left unset for an unfiltered field, so that the isValid() test in the constructor passes
        // it over.
        if (filter != 0)
            edit->setProperty(kFilter, filter);
        edit->setEnabled(!disabled);
        auto* caption = new QLabel(label, owner_);
        // Besides serving the keyboard mnemonic, this link is the way back from an edit to its
        // label; the registry key field in buildPages() relies on it.
        caption->setBuddy(edit);
        row->addWidget(caption);
        row->addWidget(edit, 1);
        if (!suffix.isEmpty())
            row->addWidget(new QLabel(suffix, owner_));
        layout_->addLayout(row);
        return edit;
    }
    void widget(QWidget* child) { layout_->addWidget(child); }
    void stretch() { layout_->addStretch(); }
    // Lets a caller create a widget this class has no method for under the right parent, and then
    // add it with widget().
    QWidget* owner() const { return owner_; }

private:
    QWidget* owner_;
    QVBoxLayout* layout_;
};

// Looks for the button group among the direct children only, so a group inside a nested box is not
// picked up by mistake. The result is null for a box without one and callers use it unchecked, so
// pass radio groups only.
QButtonGroup* buttonsOf(const QGroupBox* box)
{
    return box->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
}

// Treats the id of a button as its item index, as StoreControls() and ApplyEnableRules() do with
// checkedId().
void selectItem(QGroupBox* box, int index)
{
    QButtonGroup* buttons = buttonsOf(box);
    // button() gives null when no button has this id, which is how a stored value outside the
    // items is noticed.
    if (QAbstractButton* button = buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // A stored value outside the items: none is selected, and the value is stored back unchanged.
    buttons->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so this loop has an effect
    // only while exclusivity is off.
    for (QAbstractButton* button : buttons->buttons())
        button->setChecked(false);
    // Back on before the user can click, or several items could be selected at once.
    buttons->setExclusive(true);
}

} // namespace

// The order matters here: the pages are built first, because the filter and signal loops look
// their controls up by name, and the first node is selected last, when its signal is already
// connected. No setting is read yet; that waits until the dialog is shown.
TOptionsForm::TOptionsForm(AppContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    tvOptions = new QTreeWidget(this);
    tvOptions->setObjectName(QStringLiteral("tvOptions"));
    tvOptions->setHeaderHidden(true);
    tvOptions->setFixedWidth(150);
    nbOptions = new QStackedWidget(this);
    nbOptions->setObjectName(QStringLiteral("nbOptions"));

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btkCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btkCancel->setObjectName(QStringLiteral("btkCancel"));
    // Push buttons in a dialog are auto-default, so a focused Cancel or Help would take the Enter
    // key from OK. Turning that off for both leaves OK as the default.
    btkCancel->setAutoDefault(false);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setAutoDefault(false);
    keepDefaultButton(*this);
    helpOnF1(*this, *btnHelp);

    auto* body = new QHBoxLayout;
    body->addWidget(tvOptions);
    body->addWidget(nbOptions, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btkCancel);
    buttons->addWidget(btnHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    buildPages();

    // Covers the line edits that field() gave a filter; the others never reach eventFilter()
    // through this loop.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (edit->property(kFilter).isValid())
            edit->installEventFilter(this);

    connect(btnOk, &QPushButton::clicked, this, &TOptionsForm::btnOkClick);
    connect(btkCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TOptionsForm::btnHelpClick);
    connect(tvOptions, &QTreeWidget::currentItemChanged, this, &TOptionsForm::tvOptionsChange);
    // toggled also fires when code changes a box, so the rules may already run in the middle of
    // LoadControls(). That does no harm to the version field: the rows of these three boxes come
    // before edUseBaseVersion in the table, so a version cleared too early is loaded again
    // afterwards. Keep that order.
    for (const char* governing : {"cbSavePasswords", "cbExtDiffViewerAsUTF8", "cbOracleDSNTranslation"})
        connect(findChild<QCheckBox*>(QString::fromLatin1(governing)), &QCheckBox::toggled, this,
                &TOptionsForm::ApplyEnableRules);
    // idClicked, unlike toggled, is not sent when code checks a button. LoadControls() therefore
    // has to apply the rules itself at its end.
    for (const char* governing : {"rgConfirmEditorLaunch", "rgUseBaseTableCatalogs"})
        connect(buttonsOf(findChild<QGroupBox*>(QString::fromLatin1(governing))), &QButtonGroup::idClicked, this,
                &TOptionsForm::ApplyEnableRules);

    // FormCreate: every node expanded, "General" selected.
    tvOptions->expandAll();
    // Sends currentItemChanged without a previous node, so tvOptionsChange() shows the first page
    // and skips the version check.
    tvOptions->setCurrentItem(tvOptions->topLevelItem(0));
    resize(640, 500);
}

TOptionsForm::~TOptionsForm() = default;

// Adds a tree node and a stacked page for each caption. Captions must be unique, even between
// different branches of the tree, since every lookup of a page goes by caption alone. A new
// setting needs a control here and a row in kBindings with the same name; a control without a row
// would be shown but neither loaded nor stored.
void TOptionsForm::buildPages()
{
    // A null parentNode makes a top-level node. Constructing the item already inserts it into the
    // tree, which then owns it, so the pointer is not needed any further.
    auto page = [this](const QString& caption, QTreeWidgetItem* parentNode) {
        auto* item = parentNode ? new QTreeWidgetItem(parentNode, QStringList{caption})
                                : new QTreeWidgetItem(tvOptions, QStringList{caption});
        (void)item;
        auto* widget = new QWidget(nbOptions);
        widget->setProperty(kPageCaption, caption);
        nbOptions->addWidget(widget);
        return PageBuilder(widget, new QVBoxLayout(widget));
    };
    // Builds a page that holds nothing but a heading and a hint, and returns its tree node so that
    // the pages below it can be attached. It must be called before those pages are made.
    auto overview = [&](const QString& caption, const QString& heading) {
        PageBuilder p = page(caption, nullptr);
        auto* title = new QLabel(heading, p.owner());
        QFont font = title->font();
        font.setBold(true);
        // Relative to the style's own font: a 10 point label becomes a 14 point heading.
        font.setPointSizeF(font.pointSizeF() * 1.4);
        title->setFont(font);
        p.widget(title);
        p.widget(new QLabel(QStringLiteral("Please select an option on the left."), p.owner()));
        p.stretch();
        // page() returns just the builder, so the node is fetched from the tree instead. It is the
        // last top-level one because page() has just appended it there.
        return tvOptions->topLevelItem(tvOptions->topLevelItemCount() - 1);
    };

    {
        // The builder of the page itself is dropped after this chain; g adds to the inside of the
        // group box, including the final stretch that keeps the controls at the top. The other
        // option pages follow the same pattern.
        PageBuilder g = page(QStringLiteral("General"), nullptr).group(QStringLiteral("General Options"));
        g.check("cbPromptSaveSnapshot", QStringLiteral("Prompt to save new snapshots"));
        g.check("cbPromptOnClearSnapshot", QStringLiteral("Confirm before auto-clearing snapshots"));
        g.check("cbShowHints", QStringLiteral("Show Hints"));
        // Permanently disabled, as ApplyEnableRules() does not touch it. The stored value is shown
        // and goes back unchanged.
        g.check("cbUseLargeIconsOnToolBars", QStringLiteral("Use large icons on toolbars"), true);
        g.check("cbUseCaptionsOnToolBars", QStringLiteral("Use captions on toolbars"), true);
        g.check("cbAlterWorkingDir", QStringLiteral("File dialogs alter the working folder"));
        g.check("cbSavePasswords", QStringLiteral("Save Passwords"));
        g.check("cbEncryptPasswords", QStringLiteral("Encrypt Passwords"));
        g.check("cbSaveSnapshotsZipped", QStringLiteral("Save Snapshots Zipped"));
        g.field("edLoginHistorySize", QStringLiteral("Login History Size:"), kDigitsFilter);
        g.stretch();
    }
    {
        PageBuilder g = page(QStringLiteral("Start Up"), nullptr).group(QStringLiteral("Start Up Options"));
        g.check("cbSingleInstance", QStringLiteral("Enforce single instance of O.R.V.O."), true);
        // The position is what gets stored: "Normal" is 0 and "Maximised" is 1. Reordering the
        // items, here or in another radio group, would change the meaning of settings already
        // saved; new items belong at the end.
        g.radio("rgWindowState", QStringLiteral("Start with window state"),
                {QStringLiteral("Normal"), QStringLiteral("Maximised")});
        g.radio("rgWorkingDir", QStringLiteral("Set starting folder"),
                {QStringLiteral("As last time"), QStringLiteral("Set by shortcut")});
        g.stretch();
    }
    {
        PageBuilder g = page(QStringLiteral("Files"), nullptr).group(QStringLiteral("File Options"));
        g.check("cbWarnOnUnmappedChar", QStringLiteral("Warn On Unmapped Characters"));
        g.check("cbShowCodePageID", QStringLiteral("Show Code Page ID"));
        // The two boxes stand side by side, which the strictly vertical builder cannot do. They
        // are therefore created by hand, each with a builder of its own for its check boxes.
        auto* row = new QHBoxLayout;
        auto* bomBox = new QGroupBox(QStringLiteral("Add BOM to UTF-8 Files"), g.owner());
        auto* nlBox = new QGroupBox(QStringLiteral("Apply Line-Break Translation"), g.owner());
        PageBuilder bom(bomBox, new QVBoxLayout(bomBox));
        PageBuilder nl(nlBox, new QVBoxLayout(nlBox));
        bom.check("cbAddBOMtoSnapshots", QStringLiteral("Snapshot Files"));
        bom.check("cbAddBOMtoLogs", QStringLiteral("Log Files"));
        bom.check("cbAddBOMtoScripts", QStringLiteral("Script Files"));
        bom.check("cbAddBOMtoConfigFiles", QStringLiteral("Configuration Files"));
        nl.check("cbNLTranslationForSnapshots", QStringLiteral("Snapshot Files"));
        nl.check("cbNLTranslationForLogs", QStringLiteral("Log Files"));
        nl.check("cbNLTranslationForScripts", QStringLiteral("Script Files"));
        nl.check("cbNLTranslationForConfigFiles", QStringLiteral("Configuration Files"));
        row->addWidget(bomBox);
        row->addWidget(nlBox);
        // layout() returns a QLayout, which has no addLayout() taking a nested row. The cast holds
        // because group() always installs a QVBoxLayout.
        static_cast<QVBoxLayout*>(g.owner()->layout())->addLayout(row);
        // Called on g after the row was added, so this box comes below the two side-by-side ones.
        PageBuilder ext = g.group(QStringLiteral("File Extensions"));
        // The limit of 10 characters and the filter both apply while typing; the dot is filtered
        // out, so the extension is entered without it.
        ext.field("edSnpExt", QStringLiteral("Snapshot Files"), kExtensionFilter, kExtensionLength);
        ext.field("edDdlExt", QStringLiteral("DDL Scripts"), kExtensionFilter, kExtensionLength);
        ext.field("edDmpExt", QStringLiteral("Export Archives:"), kExtensionFilter, kExtensionLength);
        ext.field("edDatExt", QStringLiteral("SQL*Loader Data Files:"), kExtensionFilter, kExtensionLength);
        ext.field("edCtlExt", QStringLiteral("SQL*Loader Control Files:"), kExtensionFilter, kExtensionLength);
        ext.field("edXmlExt", QStringLiteral("XML File:"), kExtensionFilter, kExtensionLength);
        ext.field("edHtmlExt", QStringLiteral("HTML File"), kExtensionFilter, kExtensionLength);
        g.stretch();
    }
    {
        PageBuilder g = page(QStringLiteral("Delta View"), nullptr).group(QStringLiteral("Delta View Options"));
        PageBuilder code = g.group(QStringLiteral("Code Differences"));
        code.check("cbLineNumbers", QStringLiteral("Display line numbers"), true);
        code.radio("rgCodePresentation", QStringLiteral("Display Style"),
                   {QStringLiteral("In-line"), QStringLiteral("Side by side")}, true);
        code.radio("rgCodeDiffsDisplayMethod", QStringLiteral("Display Method"),
                   {QStringLiteral("Right pane"), QStringLiteral("Pop-up window"), QStringLiteral("External viewer")});
        g.check("cbShowMappingsForGrants", QStringLiteral("Show Mappings for Grants"));
        g.stretch();
    }
    {
        PageBuilder g =
            page(QStringLiteral("Ext Diff Viewer"), nullptr).group(QStringLiteral("External Diff Viewer Options"));
        // No character filter for the command and its arguments, since they may need any
        // punctuation; only the length is limited.
        g.field("edExtDiffViewerCommand", QStringLiteral("Command"), 0, kCommandLength);
        g.field("edExtDiffViewerArguments", QStringLiteral("Arguments"), 0, kCommandLength);
        PageBuilder letterCase = g.group(QStringLiteral("Case"));
        letterCase.field("edExtDiffViewerMatchCase", QStringLiteral("Match"), 0, kCommandLength);
        letterCase.field("edExtDiffViewerIgnoreCase", QStringLiteral("Ignore"), 0, kCommandLength);
        PageBuilder spaces = g.group(QStringLiteral("Spaces"));
        spaces.field("edExtDiffViewerMatchSpaces", QStringLiteral("Match All"), 0, kCommandLength);
        spaces.field("edExtDiffViewerIgnoreSpans", QStringLiteral("Ignore Spans"), 0, kCommandLength);
        spaces.field("edExtDiffViewerIgnoreAllSpaces", QStringLiteral("Ignore All"), 0, kCommandLength);
        PageBuilder blank = g.group(QStringLiteral("Blank Lines"));
        blank.field("edExtDiffViewerMatchBLines", QStringLiteral("Match"), 0, kCommandLength);
        blank.field("edExtDiffViewerIgnoreBLines", QStringLiteral("Ignore"), 0, kCommandLength);
        g.field("edExtDiffViewerThreshold", QStringLiteral("Threshold (lines)"), kDigitsFilter);
        g.check("cbExtDiffViewerEnabled", QStringLiteral("Enabled"));
        g.check("cbExtDiffViewerUseForSQL", QStringLiteral("Use for SQL"));
        g.check("cbExtDiffViewerAsUTF8", QStringLiteral("Encode as UTF-8"));
        g.check("cbExtDiffViewerAddBOM", QStringLiteral("Add BOM"));
        g.stretch();
    }
    // Heading node for the three pages that follow; passing it to page() puts them below it in the
    // tree, while in the stack all pages stay on one level.
    QTreeWidgetItem* database = overview(QStringLiteral("Database"), QStringLiteral("Database Options"));
    {
        PageBuilder g = page(QStringLiteral("Oracle Client"), database).group(QStringLiteral("Oracle Client Options"));
        auto* row = new QHBoxLayout;
        auto* combo = new QComboBox(g.owner());
        combo->setObjectName(QStringLiteral("cbOracleUTF8Encoding"));
        combo->addItems({QStringLiteral("AL24UTFFSS (7.2 - 8i)"), QStringLiteral("UTF8 (8.0 - 9i)"),
                         QStringLiteral("AL32UTF8 (9i)")});
        // Shown while no item is selected, that is, for a stored value that is not one of the item
        // positions 0 to 2. StoreControls() writes such a value back as it was.
        combo->setPlaceholderText(QStringLiteral("DEFAULT"));
        // Adding items to an empty combo box selects the first one; this undoes it, so that the
        // placeholder can show.
        combo->setCurrentIndex(-1);
        row->addWidget(new QLabel(QStringLiteral("UTF-8 Encoding"), g.owner()));
        row->addWidget(combo, 1);
        static_cast<QVBoxLayout*>(g.owner()->layout())->addLayout(row);
        PageBuilder id = g.group(QStringLiteral("Database Identification"));
        id.check("cbOracleDSNTranslation", QStringLiteral("Perform DSN Translation"));
        id.field("edOracleDfltLisenerPort", QStringLiteral("Default Listener Port"), kDigitsFilter);
        // There is no registry here: the key is shown and stored back as it is, but cannot be edited.
        QLineEdit* registryKey = g.field("edOracleRegistryKey", QStringLiteral("Oracle Registry Key"), 0, 0, true);
        const QString noRegistry = QStringLiteral(
            "Has no effect on this system: there is no Oracle registry; the Oracle home comes from ORACLE_HOME and "
            "TNS_ADMIN.");
        registryKey->setToolTip(noRegistry);
        // field() hands back only the edit, so its label is found again through the buddy link and
        // gets the same tool tip.
        for (QLabel* label : g.owner()->findChildren<QLabel*>())
            if (label->buddy() == registryKey)
                label->setToolTip(noRegistry);
        g.check("cbShowVerifyOfOraConfig", QStringLiteral("Show verification of the Oracle configuration"));
        g.check("cbSuppressOraConfigWarnings", QStringLiteral("Suppress Oracle configuration warnings"));
        g.check("cbLoadFromTNSNamesFile", QStringLiteral("Load names from TNS Names file"));
        g.stretch();
    }
    {
        PageBuilder g =
            page(QStringLiteral("Schema Capture"), database).group(QStringLiteral("Schema Capture Options"));
        // ApplyEnableRules() tests for item 1, "For all databases prior this version", by its
        // position; the version field below is usable only with that item.
        g.radio("rgUseBaseTableCatalogs", QStringLiteral("Use Base Table Catalogs"),
                {QStringLiteral("Never"), QStringLiteral("For all databases prior this version"),
                 QStringLiteral("Always")});
        // No digits filter, because a version contains dots. The text is checked as a whole when
        // the user leaves the page or presses OK.
        g.field("edUseBaseVersion", QStringLiteral("Version"));
        g.check("cbUseSelectCatalogRole", QStringLiteral("Use SELECT_CATALOG_ ROLE"));
        g.check("cbIncludeRefFKs", QStringLiteral("Include external referencing FKs in non-privileged mode"));
        g.check("cbPreferCharLengthSemantics", QStringLiteral("Prefer Char Length Semantics"));
        g.field("edMaxDataDefaultExprLength", QStringLiteral("Max Data Default Expr Length"), kDigitsFilter);
        g.field("edMaxCheckExprLength", QStringLiteral("Max Check Expr Length"), kDigitsFilter);
        g.field("edMaxIndexExprLength", QStringLiteral("Max Index Expr Length"), kDigitsFilter);
        g.field("edMaxHighValExprLength", QStringLiteral("Max Partition High Value Expr Length"), kDigitsFilter);
        g.stretch();
    }
    {
        PageBuilder g = page(QStringLiteral("Browser"), database).group(QStringLiteral("Schema Browser Options"));
        g.radio("rgDisplayCharLengthUnit", QStringLiteral("Display Char Length Unit"),
                {QStringLiteral("Omit"), QStringLiteral("Byte Only"), QStringLiteral("Char Only"),
                 QStringLiteral("Always")});
        g.check("cbCloakDbLinkPasswords", QStringLiteral("Cloak Passwords"));
        g.stretch();
    }
    QTreeWidgetItem* ddl = overview(QStringLiteral("DDL"), QStringLiteral("DDL Options"));
    {
        PageBuilder g = page(QStringLiteral("Style"), ddl).group(QStringLiteral("DDL Style Options"));
        g.radio("rgKeyWordStyle", QStringLiteral("Key Words"),
                {QStringLiteral("Upper-case"), QStringLiteral("Lower-case"), QStringLiteral("Sentence case")});
        g.radio("rgIdentifierStyle", QStringLiteral("Identifiers"),
                {QStringLiteral("Upper-case"), QStringLiteral("Lower-case"), QStringLiteral("Init-Capped"),
                 QStringLiteral("Quoted")});
        g.field("edDdlIndent", QStringLiteral("Indent:"), kDigitsFilter, 0, true);
        g.field("edDdlRightMargin", QStringLiteral("Right Margin:"), kDigitsFilter, 0, true);
        g.stretch();
    }
    {
        PageBuilder g = page(QStringLiteral("SQL*Plus"), ddl).group(QStringLiteral("SQL*Plus Options"));
        g.radio("rgSqlTerm", QStringLiteral("Statement Terminator"),
                {QStringLiteral("Semi-colon"), QStringLiteral("Slash")}, true);
        g.stretch();
    }
    {
        PageBuilder g = page(QStringLiteral("Generation"), ddl).group(QStringLiteral("DDL Generation Options"));
        // Bound to a boolean, so it has to keep exactly two items with the template choice second.
        g.radio("rgDefaultOwnership", QStringLiteral("Ownership"),
                {QStringLiteral("As defined"), QStringLiteral("Use template")});
        auto* lines = new QPlainTextEdit(g.owner());
        lines->setObjectName(QStringLiteral("edOwnershipTemplate"));
        lines->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Tab moves on to the next control instead of inserting a tab character, so the keyboard
        // user is not caught in the field.
        lines->setTabChangesFocus(true);
        lines->setMaximumHeight(80);
        g.widget(lines);
        PageBuilder clauses = g.group(QStringLiteral("Include clauses for"));
        clauses.check("cbDefaultPartitioning", QStringLiteral("Partitioning"));
        clauses.check("cbDefaultPlacement", QStringLiteral("Placement"));
        clauses.check("cbDefaultBlockAttributes", QStringLiteral("Block Attributes"));
        clauses.check("cbDefaultSegmentStorage", QStringLiteral("Storage"));
        g.radio("rgDefaultStartWith", QStringLiteral("Sequence Start With clause"),
                {QStringLiteral("As defined"), QStringLiteral("Last number")});
        g.stretch();
    }
    {
        PageBuilder g = page(QStringLiteral("Editor"), ddl).group(QStringLiteral("DDL Editor Options"));
        g.check("cbEditDdlFiles", QStringLiteral("Open files on completion"));
        g.field("edDdlEditorCommand", QStringLiteral("Editor Command"), 0, kCommandLength);
        // The position of "For Large Files", 1, is what enables the size field below in
        // ApplyEnableRules().
        g.radio("rgConfirmEditorLaunch", QStringLiteral("Confirm Before Launching Editor"),
                {QStringLiteral("Never"), QStringLiteral("For Large Files"), QStringLiteral("Always")});
        g.field("edConfirmThreshold", QStringLiteral("Large File Size"), kDigitsFilter, 0, false, QStringLiteral("MB"));
        g.stretch();
    }
    {
        PageBuilder g =
            page(QStringLiteral("Synchronization"), nullptr).group(QStringLiteral("Synchronization Options"));
        g.field("edRowsPerCommit", QStringLiteral("Rows Per Commit:"), kDigitsFilter);
        g.field("edRowsPerCommitLong", QStringLiteral("Rows Per Commit Long:"), kDigitsFilter);
        g.check("cbForceDropDefault", QStringLiteral("Force Drop of Column Defaults"));
        g.stretch();
    }
}

// Goes by the stacked page, not by the tree. While a node change is being handled the tree already
// stands on the new node, but the stack still shows the page being left, and that is the one to
// check. Empty when there is no page.
QString TOptionsForm::VisiblePage() const
{
    const QWidget* page = nbOptions->currentWidget();
    return page ? page->property(kPageCaption).toString() : QString();
}

// Walks the table and puts each setting into its control, replacing whatever the user had entered.
// Rows are processed in table order, which matters for the version field, as the enable rules may
// clear it on the way.
void TOptionsForm::LoadControls()
{
    const Settings& settings = *context_.settings;
    for (const Binding& binding : kBindings) {
        const QString name = QString::fromLatin1(binding.control);
        const QVariant value = binding.get(settings);
        switch (binding.kind) {
        case Kind::Check:
            findChild<QCheckBox*>(name)->setChecked(value.toBool());
            break;
        case Kind::Radio: {
            auto* box = findChild<QGroupBox*>(name);
            // Remembers the value itself, because a value without a matching item leaves no button
            // checked and would otherwise be lost. If 7 is stored and no button has id 7, nothing
            // is selected, and StoreControls() later finds checkedId() at -1 and writes 7 back.
            box->setProperty("loadedValue", value.toInt());
            selectItem(box, value.toInt());
            break;
        }
        case Kind::Combo: {
            auto* combo = findChild<QComboBox*>(name);
            combo->setProperty("loadedValue", value.toInt());
            // With three items, 2 selects the last one, while 3 or -1 gives index -1 and shows the
            // placeholder; the property set above keeps the real value.
            combo->setCurrentIndex(value.toInt() >= 0 && value.toInt() < combo->count() ? value.toInt() : -1);
            break;
        }
        case Kind::Text:
        case Kind::Version:
            findChild<QLineEdit*>(name)->setText(value.toString());
            break;
        case Kind::Integer:
            findChild<QLineEdit*>(name)->setText(QString::number(value.toInt()));
            break;
        case Kind::Lines:
            findChild<QPlainTextEdit*>(name)->setPlainText(value.toString());
            break;
        }
    }
    // Needed even though the check boxes trigger the rules themselves: a box whose state did not
    // change sends no signal, and neither do the radio groups when set by code.
    ApplyEnableRules();
}

// Writes every bound control to the shared settings object, disabled ones and those on pages never
// visited included. It does no validation beyond the number fallback, so tvOptionsChanging() has
// to have passed first, as btnOkClick() ensures.
void TOptionsForm::StoreControls()
{
    Settings& settings = *context_.settings;
    for (const Binding& binding : kBindings) {
        const QString name = QString::fromLatin1(binding.control);
        switch (binding.kind) {
        case Kind::Check:
            binding.set(settings, findChild<QCheckBox*>(name)->isChecked());
            break;
        case Kind::Radio: {
            const auto* box = findChild<QGroupBox*>(name);
            const int index = buttonsOf(box)->checkedId();
            // checkedId() is -1 when nothing is selected, which means that the loaded value had no
            // item and the user chose none; the loaded value then goes back.
            binding.set(settings, index >= 0 ? index : box->property("loadedValue").toInt());
            break;
        }
        case Kind::Combo: {
            const auto* combo = findChild<QComboBox*>(name);
            const int index = combo->currentIndex();
            // Same rule as for the radio groups: index -1 stands for a value the list cannot show,
            // not for a choice.
            binding.set(settings, index >= 0 ? index : combo->property("loadedValue").toInt());
            break;
        }
        case Kind::Text:
        case Kind::Version:
            binding.set(settings, findChild<QLineEdit*>(name)->text());
            break;
        case Kind::Integer: {
            bool ok = false;
            // ok turns false for an empty text and for a number beyond the range of int, and the
            // row's default is stored instead. An emptied edLoginHistorySize thus becomes 100,
            // while "007" is stored as 7.
            const int value = findChild<QLineEdit*>(name)->text().toInt(&ok, 10);
            binding.set(settings, ok ? value : binding.defaultValue);
            break;
        }
        case Kind::Lines:
            binding.set(settings, findChild<QPlainTextEdit*>(name)->toPlainText());
            break;
        }
    }
}

// Derives each state afresh from the current values, so it may be called at any time and any
// number of times, whichever control triggered it.
void TOptionsForm::ApplyEnableRules()
{
    auto checked = [this](const char* name) { return findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked(); };
    // Yields -1 when no item is selected, so the comparisons with 1 below fail and the dependent
    // field is disabled.
    auto item = [this](const char* name) {
        return buttonsOf(findChild<QGroupBox*>(QString::fromLatin1(name)))->checkedId();
    };
    findChild<QCheckBox*>(QStringLiteral("cbEncryptPasswords"))->setEnabled(checked("cbSavePasswords"));
    findChild<QCheckBox*>(QStringLiteral("cbExtDiffViewerAddBOM"))->setEnabled(checked("cbExtDiffViewerAsUTF8"));
    findChild<QLineEdit*>(QStringLiteral("edOracleDfltLisenerPort"))->setEnabled(checked("cbOracleDSNTranslation"));
    // Item 1 is "For Large Files", the one choice that uses a size.
    findChild<QLineEdit*>(QStringLiteral("edConfirmThreshold"))->setEnabled(item("rgConfirmEditorLaunch") == 1);
    auto* version = findChild<QLineEdit*>(QStringLiteral("edUseBaseVersion"));
    const bool usesVersion = item("rgUseBaseTableCatalogs") == 1;
    version->setEnabled(usesVersion);
    // The text is removed, not merely greyed out: storing then passes an empty version to the
    // settings. An empty field also passes the check in tvOptionsChanging(), so a disabled field
    // cannot keep the user on the page.
    if (!usesVersion)
        version->clear();
}

// Says whether the visible page may be left. Only the page with the version field can refuse; on
// refusal the message is shown and the focus goes to the field, and the caller has to stay on the
// page.
bool TOptionsForm::tvOptionsChanging()
{
    if (VisiblePage() != QLatin1String(kSchemaCapture))
        return true;
    auto* version = findChild<QLineEdit*>(QStringLiteral("edUseBaseVersion"));
    // Trimmed, so that a field with nothing but blanks counts as empty and passes. Otherwise a
    // negative major number from OraVersion is the sign of an unusable text.
    const QString text = version->text().trimmed();
    // A first number of 0 counts as no version and passes.
    if (text.isEmpty() || schema::OraVersion(text.toStdWString()).getMajor() >= 0)
        return true;
    context_.messages->show(MessageType::Error,
                            L"You must specify a valid Oracle version as a 2 to 5 segment (dotted) string. e.g. "
                            L"\"9.2.0\".  Only the first 3 segments are used.",
                            mbOK | mbHelp, kHelpBadOracleVersion);
    version->setFocus();
    return false;
}

// Runs after the tree has already moved to the new node. If the page may be left, the stack
// follows the tree; if not, the tree is moved back and the stack stays as it is.
void TOptionsForm::tvOptionsChange(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // Moving the tree back sends this same signal again. Without the flag that would handle the
    // step back as a new page change and run the check on it.
    if (reverting_ || current == nullptr)
        return;
    // There is no previous node on the first selection in the constructor, hence nothing to check.
    if (previous != nullptr && !tvOptionsChanging()) {
        // Captures previous by value because the timer runs it after this method has returned. The
        // flag is set only around the call, so later selections are handled normally.
        auto revert = [this, previous] {
            reverting_ = true;
            tvOptions->setCurrentItem(previous);
            reverting_ = false;
        };
        revert();
        // A mouse click selects its node after this signal; selecting the kept node once more undoes that.
        QTimer::singleShot(0, this, revert);
        return;
    }
    // Unique captions make at most one page match. A node without a page would leave the visible
    // page unchanged.
    const QString caption = current->text(0);
    for (int index = 0; index < nbOptions->count(); ++index)
        if (nbOptions->widget(index)->property(kPageCaption).toString() == caption)
            nbOptions->setCurrentIndex(index);
}

// OK leaves the page without a change of node, so the check has to run here too. Other pages need
// no check at this point, as the version was checked when its page was left. accept() then leads
// to done(), which does the storing.
void TOptionsForm::btnOkClick()
{
    if (tvOptionsChanging())
        accept();
}

// Goes by the visible page, so after a refused page change the help still fits what the user sees.
// A caption missing from the table would open nothing.
void TOptionsForm::btnHelpClick()
{
    const QString page = VisiblePage();
    for (const PageHelp& help : kPageHelp)
        if (page == QLatin1String(help.caption))
            context_.help->showContext(help.context);
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading then would overwrite what the user has entered so far. Each show made by
    // the program does load, so edits dropped by Cancel do not reappear when the same dialog is
    // opened again.
    if (!event->spontaneous()) {
        LoadControls();
        tvOptions->setFocus();
    }
}

// Both accept() and reject() of QDialog end here, so this is the one place that tells them apart:
// any result other than Accepted leaves the settings untouched.
void TOptionsForm::done(int result)
{
    if (result == QDialog::Accepted) {
        // The controls must be stored first, since apply() and save() work on the settings object
        // and not on the dialog.
        StoreControls();
        context_.settings->apply();
        // A failed save is reported but does not keep the dialog open: the new values remain in
        // the settings object, and only the file lacks them.
        if (!context_.settings->save())
            context_.messages->show(
                MessageType::Error,
                L"The settings could not be saved to \"" +
                    QString::fromStdString(context_.settings->getFileName().string()).toStdWString() + L"\".",
                mbOK, HelpContext());
    }
    QDialog::done(result);
}

// Drops unwanted characters as they are typed into a filtered field; returning true swallows the
// key press before the edit sees it. It cannot prevent an empty field, so StoreControls() still
// needs its default for numbers.
bool TOptionsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys that produce no text, such as the arrow keys, are passed on.
        if (!text.isEmpty()) {
            // Converted to code points first, so that a character outside the basic plane is
            // tested as one value and not as half a surrogate pair. Only the first character of
            // the event is looked at.
            const char32_t ch = text.toUcs4().value(0);
            // Reads 0 from an object without the property, which matches neither filter, so the
            // key goes through.
            const int filter = watched->property(kFilter).toInt();
            if ((filter == kExtensionFilter && dropsFromExtension(ch)) ||
                (filter == kDigitsFilter && dropsFromDigits(ch)))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvo
