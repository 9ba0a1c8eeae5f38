// The options dialog over a settings file that holds a value for every key it shows.
#include "MainWindowFixture.h"

#include "app/TOptionsForm.h"
#include "testsupport/Screenshot.h"
#include "testsupport/TestData.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace {

using orvo::TOptionsForm;
using orvo::test::MainWindowFixture;

// Binary mode keeps line ends as they are, which the byte comparisons depend on. A file that
// cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string golden()
{
    return readFile(orvo::testsupport::testDataPath("options.ini"));
}

// Replaces the first match only. If `from` does not occur, the test is marked as failed and the
// text comes back unchanged, so a stale key name cannot pass unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Keeps one dialog and one settings file for the length of a test, so that a test can close the
// dialog and show it again. The helpers are public because the edits in `kEdits` are free lambdas
// that receive the fixture from outside.
class OptionsForm : public MainWindowFixture {
protected:
    OptionsForm()
    {
        // save() records the current folder; "/" is what the golden file holds.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path("/");
    }
    // The current folder is shared by the whole process, so later tests would otherwise run in
    // "/".
    ~OptionsForm() override { std::filesystem::current_path(previous_); }

    // `ini` counts on the first call only. Later calls show the same form over the settings as
    // they are by then, which is how the tests see what a closed dialog has stored or dropped.
    // `started_` is needed besides the null check because the base fixture may already hold
    // settings of its own.
    TOptionsForm& open(const std::string& ini = golden())
    {
        if (!context.settings || !started_) {
            rebuild(ini);
            started_ = true;
        }
        if (!context.optionsForm)
            context.optionsForm = std::make_unique<TOptionsForm>(context, window);
        TOptionsForm& form = *context.optionsForm;
        form.show();
        // Delivers the pending show and layout events, so that focus and geometry are settled
        // before a test looks at them.
        QApplication::processEvents();
        return form;
    }

public:
    // Looks a control up by object name at any depth. The result is null if the name is unknown or
    // belongs to another type, so renaming a control in the form needs the same change here.
    template <typename T> T* control(const char* name)
    {
        return context.optionsForm->findChild<T*>(QString::fromLatin1(name));
    }
    // The radio buttons are reached through the QButtonGroup inside the named group box;
    // `button(n)` takes the id within that group, and in `kEdits` id 0 is stored as
    // IdentifierStyle=0.
    QButtonGroup* radio(const char* name) { return control<QGroupBox>(name)->findChild<QButtonGroup*>(); }
    // The caption must match exactly one node at any level of the tree. The ASSERT leaves just
    // this helper, so after a failure the calling test carries on with the old page.
    void select(const QString& caption)
    {
        const auto items = context.optionsForm->tvOptions->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        context.optionsForm->tvOptions->setCurrentItem(items[0]);
    }
    void pressOk() { QTest::mouseClick(context.optionsForm->btnOk, Qt::LeftButton); }

protected:
    std::filesystem::path previous_;
    bool started_ = false;
};

TEST_F(OptionsForm, okWithoutEditsWritesTheFileBackByteIdentical)
{
    TOptionsForm& form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(form.VisiblePage(), QStringLiteral("General"));
    EXPECT_EQ(form.focusWidget(), form.tvOptions);
    EXPECT_FALSE(orvo::test::saveScreenshot(form, QStringLiteral("options-dialog"), QStringLiteral("options-general"))
                     .isEmpty());
    // Visits further pages before OK, so the comparison of the file also proves that changing
    // pages alters no stored value.
    for (const char* page : {"Files", "Oracle Client", "Generation"}) {
        select(QString::fromLatin1(page));
        EXPECT_EQ(form.VisiblePage(), QString::fromLatin1(page));
        // "Oracle Client" becomes "options-oracle-client".
        QString file = QStringLiteral("options-") + QString::fromLatin1(page).toLower().replace(QLatin1Char(' '), '-');
        EXPECT_FALSE(orvo::test::saveScreenshot(form, QStringLiteral("options-dialog"), file).isEmpty());
    }
    pressOk();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(folder.read(), golden());
    EXPECT_TRUE(messages->shown().empty());
}

// `before` and `after` are a complete key and value without the line end, which the test body
// appends.
struct Edit {
    const char* name;
    std::function<void(OptionsForm&)> apply;
    std::string before;
    std::string after;
};

std::ostream& operator<<(std::ostream& out, const Edit& edit)
{
    return out << edit.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class OptionsEdits : public OptionsForm, public testing::WithParamInterface<Edit> {};

TEST_P(OptionsEdits, changeExactlyTheirOwnLine)
{
    const Edit& edit = GetParam();
    open();
    edit.apply(*this);
    pressOk();
    // The appended line end makes `before` match up to the end of its line: "RowsPerCommitLong=50"
    // could otherwise also match the start of a longer number. Comparing the complete file shows
    // that no other line has moved or changed.
    EXPECT_EQ(folder.read(), replaced(golden(), edit.before + "\n", edit.after + "\n"));
}

// Each edit goes through the control and ends in one changed line. The last row empties a field
// that held 500 and expects 100, so an empty integer field falls back to the default, neither to 0
// nor to the earlier value.
const Edit kEdits[] = {
    {"checkBox", [](OptionsForm& f) { f.control<QCheckBox>("cbShowHints")->click(); }, "ShowHints=0", "ShowHints=1"},
    {"radioGroup", [](OptionsForm& f) { f.radio("rgIdentifierStyle")->button(0)->click(); }, "IdentifierStyle=3",
     "IdentifierStyle=0"},
    {"comboBox", [](OptionsForm& f) { f.control<QComboBox>("cbOracleUTF8Encoding")->setCurrentIndex(2); },
     "UTF8Encoding=1", "UTF8Encoding=2"},
    {"text", [](OptionsForm& f) { f.control<QLineEdit>("edDdlEditorCommand")->setText(QStringLiteral("kate -n")); },
     "DDLEditorCommand=gedit", "DDLEditorCommand=kate -n"},
    {"integer", [](OptionsForm& f) { f.control<QLineEdit>("edRowsPerCommitLong")->setText(QStringLiteral("75")); },
     "RowsPerCommitLong=50", "RowsPerCommitLong=75"},
    {"version", [](OptionsForm& f) { f.control<QLineEdit>("edUseBaseVersion")->setText(QStringLiteral("10.2.0")); },
     "UseBaseTablesVersion=9.2", "UseBaseTablesVersion=10.2.0"},
    {"multiLineTemplate",
     [](OptionsForm& f) {
         // The field receives a, one backslash, b, a line break and the connect line. In the file
         // the backslash is doubled and the break becomes a backslash followed by n, so the
         // template stays on one line and can be read back without ambiguity.
         f.control<QPlainTextEdit>("edOwnershipTemplate")->setPlainText(QStringLiteral("a\\b\nconnect %OWNER%"));
     },
     "OwnershipTemplate=connect %OWNER%\\nset echo on", "OwnershipTemplate=a\\\\b\\nconnect %OWNER%"},
    {"emptiedIntegerStoresItsDefault", [](OptionsForm& f) { f.control<QLineEdit>("edRowsPerCommit")->clear(); },
     "RowsPerCommit=500", "RowsPerCommit=100"},
};

INSTANTIATE_TEST_SUITE_P(Controls, OptionsEdits, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

TEST_F(OptionsForm, cancelAfterEditsStoresNothingAndTheNextShowLoadsTheStoredValues)
{
    TOptionsForm& form = open();
    control<QCheckBox>("cbShowHints")->click();
    control<QLineEdit>("edSnpExt")->setText(QStringLiteral("zzz"));
    // Escape goes through the dialog's reject path, so neither the file nor the settings object in
    // memory may take over the two edits.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(folder.read(), golden());
    EXPECT_FALSE(context.settings->getShowHints());

    // Shows the same form object again, whose fields were last edited to other values; the checks
    // below hold only if showing the dialog reloads each field from the settings.
    open();
    EXPECT_FALSE(control<QCheckBox>("cbShowHints")->isChecked());
    EXPECT_EQ(control<QLineEdit>("edSnpExt")->text(), QStringLiteral("osnp"));
    form.reject();
}

TEST_F(OptionsForm, aReadOnlyFileIsNotWrittenAndTheFailureIsReported)
{
    TOptionsForm& form = open();
    // Removes write permission after the dialog has loaded its values, so it is the save that
    // fails and not the load.
    ASSERT_EQ(::chmod(folder.ini().c_str(), 0444), 0);
    control<QCheckBox>("cbShowHints")->click();
    // Has to be queued before the click, because the error box appears while OK is being handled.
    messages->expect(orvo::mbOK);
    pressOk();
    // A failed save still closes the dialog; the user learns of it from the error box that names
    // the file.
    EXPECT_FALSE(form.isVisible());
    ::chmod(folder.ini().c_str(), 0644);
    EXPECT_EQ(folder.read(), golden());
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages->shown()[0].buttons, orvo::mbOK);
    EXPECT_NE(messages->shown()[0].text.find(L"ORVO.ini"), std::wstring::npos);
}

TEST_F(OptionsForm, typedKeysAreFilteredButPastedTextIsNot)
{
    // `kept` is the field's content after `typed` has been entered character by character into the
    // emptied field.
    struct Typing {
        const char* field;
        const char* typed;
        const char* kept;
    };
    // "1x2 -3" leaves "123": the letter, the space and the minus sign are dropped one by one while
    // the digits stay. The filters judge ASCII characters only, so the two-byte é gets through
    // even in a number field.
    const Typing typings[] = {
        {"edSnpExt", ".", ""},
        {"edSnpExt", "-_~a9", "-_~a9"},
        {"edDdlExt", " ,/:@[^`{}", ""},
        {"edDdlExt", "\xC3\xA9", "\xC3\xA9"},
        {"edRowsPerCommit", "1x2 -3", "123"},
        {"edLoginHistorySize", "\xC3\xA9", "\xC3\xA9"},
    };
    open();
    for (const Typing& typing : typings) {
        QLineEdit* edit = control<QLineEdit>(typing.field);
        // Several rows use the same field, and typing adds to what is already there.
        edit->clear();
        for (const QChar ch : QString::fromUtf8(typing.typed)) {
            if (ch.unicode() < 0x80) {
                QTest::keyClick(edit, ch.toLatin1());
            } else {
                // QTest types ASCII only: the key event a keyboard sends for other characters.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(edit, &press);
            }
        }
        EXPECT_EQ(edit->text(), QString::fromUtf8(typing.kept)) << typing.field << " " << typing.typed;
    }
    QLineEdit* ext = control<QLineEdit>("edSnpExt");
    ext->clear();
    // `insert` changes the text without key events, as pasting does. The dot that was refused as a
    // keystroke is accepted here, which shows that the filter sits in the key handling and not in
    // a validator.
    ext->insert(QStringLiteral("a.b"));
    EXPECT_EQ(ext->text(), QStringLiteral("a.b"));
    EXPECT_EQ(ext->maxLength(), 10);
    EXPECT_EQ(control<QLineEdit>("edExtDiffViewerCommand")->maxLength(), 255);
    EXPECT_EQ(control<QLineEdit>("edDdlEditorCommand")->maxLength(), 255);
    context.optionsForm->reject();
}

TEST_F(OptionsForm, enableRulesFollowTheirGoverningControls)
{
    open();
    // `enable` and `disable` operate the governing control, and `dependent` names the control
    // whose state must follow.
    struct Rule {
        const char* dependent;
        std::function<void()> enable;
        std::function<void()> disable;
    };
    // A click toggles the box, so the returned action clicks only when the state differs from the
    // wanted one and can be run from either state.
    auto check = [this](const char* name, bool on) {
        return [this, name, on] {
            if (control<QCheckBox>(name)->isChecked() != on)
                control<QCheckBox>(name)->click();
        };
    };
    auto item = [this](const char* name, int index) {
        return [this, name, index] { radio(name)->button(index)->click(); };
    };
    const Rule rules[] = {
        {"cbEncryptPasswords", check("cbSavePasswords", true), check("cbSavePasswords", false)},
        {"cbExtDiffViewerAddBOM", check("cbExtDiffViewerAsUTF8", true), check("cbExtDiffViewerAsUTF8", false)},
        {"edOracleDfltLisenerPort", check("cbOracleDSNTranslation", true), check("cbOracleDSNTranslation", false)},
        {"edConfirmThreshold", item("rgConfirmEditorLaunch", 1), item("rgConfirmEditorLaunch", 2)},
        {"edUseBaseVersion", item("rgUseBaseTableCatalogs", 1), item("rgUseBaseTableCatalogs", 0)},
    };
    for (const Rule& rule : rules) {
        QWidget* dependent = control<QWidget>(rule.dependent);
        // Disabling comes first, so both changes are seen whatever state the stored values gave
        // the control.
        rule.disable();
        EXPECT_FALSE(dependent->isEnabled()) << rule.dependent;
        rule.enable();
        EXPECT_TRUE(dependent->isEnabled()) << rule.dependent;
    }
    // The last rule switched the base table option to 0 and back to 1. The first step clears the
    // stored "9.2", and enabling the field again does not bring it back.
    EXPECT_TRUE(control<QLineEdit>("edUseBaseVersion")->text().isEmpty());
    // Controls disabled by design show their value and stay disabled.
    for (const char* fixed : {"cbUseLargeIconsOnToolBars", "cbUseCaptionsOnToolBars", "cbSingleInstance",
                              "cbLineNumbers", "rgCodePresentation", "edDdlIndent", "edDdlRightMargin", "rgSqlTerm"})
        EXPECT_FALSE(control<QWidget>(fixed)->isEnabled()) << fixed;
    EXPECT_TRUE(control<QCheckBox>("cbSingleInstance")->isChecked());
    EXPECT_EQ(control<QLineEdit>("edDdlIndent")->text(), QStringLiteral("4"));
    context.optionsForm->reject();
}

// Nothing is clicked before the first checks, so the enabled states have to come from loading the
// values and not just from click handlers.
TEST_F(OptionsForm, storedValuesDecideTheEnableRulesOnTheFirstShow)
{
    std::string ini = replaced(golden(), "ConfirmEditorLaunch=1", "ConfirmEditorLaunch=0");
    // The "=" keeps this from matching the UseBaseTablesVersion line.
    ini = replaced(ini, "UseBaseTables=1", "UseBaseTables=2");
    ini = replaced(ini, "EncryptPasswords=0", "EncryptPasswords=1");
    ini = replaced(ini, "SavePasswords=1", "SavePasswords=0");
    open(ini);
    EXPECT_FALSE(control<QLineEdit>("edConfirmThreshold")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("cbEncryptPasswords")->isEnabled());
    // Disabled does not mean cleared here: the box keeps its stored check mark, and
    // EncryptPasswords=1 is written back. The version field below behaves differently and loses
    // its text.
    EXPECT_TRUE(control<QCheckBox>("cbEncryptPasswords")->isChecked());
    EXPECT_FALSE(control<QLineEdit>("edUseBaseVersion")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>("edUseBaseVersion")->text().isEmpty());
    pressOk();
    // The version line is the one difference, because the field was emptied on loading and OK
    // stores it that way.
    EXPECT_EQ(folder.read(), replaced(ini, "UseBaseTablesVersion=9.2\n", "UseBaseTablesVersion=\n"));
}

TEST_F(OptionsForm, theOracleRegistryKeyIsShownDisabledWithTheReasonAndStoredBackUnchanged)
{
    TOptionsForm& form = open();
    select(QStringLiteral("Oracle Client"));
    auto* key = control<QLineEdit>("edOracleRegistryKey");
    EXPECT_FALSE(key->isEnabled());
    EXPECT_EQ(key->text(), QStringLiteral("SOFTWARE\\ORACLE\\KEY_Home1"));
    EXPECT_TRUE(key->toolTip().contains(QStringLiteral("no Oracle registry"))) << key->toolTip().toStdString();
    QStringList labels;
    // Collects each label whose buddy is the field, together with its tooltip. Comparing with a
    // one-element list fails if there is no such label, if there is a second one, or if its
    // tooltip differs from that of the field.
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->buddy() == key)
            labels << label->text() + QStringLiteral(": ") + label->toolTip();
    EXPECT_EQ(labels, QStringList{QStringLiteral("Oracle Registry Key: ") + key->toolTip()});
    pressOk();
    EXPECT_EQ(folder.read(), golden());
}

// The value has to travel as plain text: turning "nine" into version numbers and back could not
// reproduce the line.
TEST_F(OptionsForm, anUnparsableStoredVersionIsShownAndStoredBackUnchanged)
{
    const std::string ini = replaced(golden(), "UseBaseTablesVersion=9.2", "UseBaseTablesVersion=nine");
    open(ini);
    EXPECT_EQ(control<QLineEdit>("edUseBaseVersion")->text(), QStringLiteral("nine"));
    pressOk();
    EXPECT_EQ(folder.read(), ini);
}

TEST_F(OptionsForm, schemaCaptureRefusesAnInvalidVersion)
{
    TOptionsForm& form = open();
    select(QStringLiteral("Schema Capture"));
    QLineEdit* version = control<QLineEdit>("edUseBaseVersion");
    // One segment is too short, as the message asks for 2 to 5.
    version->setText(QStringLiteral("9"));
    messages->expect(orvo::mbOK);
    pressOk();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages->shown()[0].text, L"You must specify a valid Oracle version as a 2 to 5 segment (dotted) "
                                         L"string. e.g. \"9.2.0\".  Only the first 3 segments are used.");
    EXPECT_EQ(messages->shown()[0].buttons, orvo::mbOK | orvo::mbHelp);
    EXPECT_EQ(messages->shown()[0].helpContext, 530);
    EXPECT_EQ(form.focusWidget(), version);
    EXPECT_FALSE(
        orvo::test::saveScreenshot(form, QStringLiteral("options-dialog"), QStringLiteral("options-schema-capture"))
            .isEmpty());

    // Leaving the page runs the same check as OK, so the click on another node brings up a second
    // box that needs its own reply.
    messages->expect(orvo::mbOK);
    QTreeWidgetItem* browser =
        form.tvOptions->findItems(QStringLiteral("Browser"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(browser, nullptr);
    // `visualItemRect` gives viewport coordinates, so the click goes to the viewport and not to
    // the tree widget itself.
    QTest::mouseClick(form.tvOptions->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form.tvOptions->visualItemRect(browser).center());
    QApplication::processEvents();
    EXPECT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(form.VisiblePage(), QStringLiteral("Schema Capture"));
    EXPECT_EQ(form.tvOptions->currentItem()->text(0), QStringLiteral("Schema Capture"));
    // The current node and the selection are separate states in a tree widget; after the refusal
    // both have to be back on Schema Capture.
    EXPECT_FALSE(browser->isSelected());

    // An empty version is allowed, and two segments are enough even with a leading 0. The loop
    // leaves "9.2" in the field, so the OK that follows is accepted without a third box.
    for (const char* passing : {"", "0.1", "9.2"}) {
        version->setText(QString::fromLatin1(passing));
        EXPECT_TRUE(form.tvOptionsChanging()) << passing;
    }
    pressOk();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(messages->shown().size(), 2u);

    // The node selected when the dialog closed is selected again.
    open();
    EXPECT_EQ(form.VisiblePage(), QStringLiteral("Schema Capture"));
    form.reject();
}

TEST_F(OptionsForm, overviewPagesAskForASelectionAndHelpFollowsThePage)
{
    TOptionsForm& form = open();
    for (const char* overview : {"Database", "DDL"}) {
        select(QString::fromLatin1(overview));
        QStringList texts;
        for (const QLabel* label : form.nbOptions->currentWidget()->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("Please select an option on the left."))) << overview;
        EXPECT_TRUE(texts.contains(QString::fromLatin1(overview) + QStringLiteral(" Options"))) << overview;
    }
    QStringList order;
    // One help context per node, in tree order. 80 occurs twice because Database and DDL, the two
    // overview pages, share it.
    std::vector<int> expected = {85, 89, 84, 92, 94, 80, 86, 81, 93, 80, 83, 88, 87, 82, 90};
    // The iterator goes depth first, each parent before its children, so `order` pins the nesting
    // order as well as the captions. Nodes with children must already be expanded.
    for (QTreeWidgetItemIterator it(form.tvOptions); *it; ++it) {
        order << (*it)->text(0);
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded());
        form.tvOptions->setCurrentItem(*it);
        QTest::mouseClick(form.btnHelp, Qt::LeftButton);
    }
    EXPECT_EQ(order, (QStringList{"General", "Start Up", "Files", "Delta View", "Ext Diff Viewer", "Database",
                                  "Oracle Client", "Schema Capture", "Browser", "DDL", "Style", "SQL*Plus",
                                  "Generation", "Editor", "Synchronization"}));
    EXPECT_EQ(help->contexts, expected);
    form.reject();
}

TEST_F(OptionsForm, theOptionsActionOpensTheDialogOnce)
{
    rebuild(golden());
    started_ = true;
    // The action is expected to stay in the dialog's own event loop until the dialog closes, so
    // the rejection is queued beforehand and fires inside that loop. The ASSERT leaves only the
    // lambda.
    QTimer::singleShot(0, [this] {
        ASSERT_NE(context.optionsForm, nullptr);
        context.optionsForm->reject();
    });
    window->ActionPreferences->trigger();
    TOptionsForm* first = context.optionsForm.get();
    // The first timer fired once and is spent, so the second opening needs its own.
    QTimer::singleShot(0, [this] { context.optionsForm->reject(); });
    window->ActionPreferences->trigger();
    // The same address shows that the second trigger reused the dialog instead of creating
    // another.
    EXPECT_EQ(context.optionsForm.get(), first);
}

} // namespace
