// The frame's Script page: the DDL of the selected object, its option boxes and its menu.
#include "workspace/TDbViewFrame.h"

#include "app/AppContext.h"
#include "app/FileDialogService.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/ProgressThread.h"
#include "app/TApplicationSettings.h"
#include "app/TProgressForm.h"
#include "app/UiText.h"
#include "ddl/DdlGenerator.h"
#include "schema/SchemaObject.h"
#include "workspace/DdlScriptRules.h"
#include "workspace/NavigatorModel.h"
#include "workspace/ObjectDetailsKinds.h"
#include "workspace/SaveSnapshotWizard.h"
#include "workspace/TDbViewFrameParts.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <sstream>

namespace orvo {

using namespace dbview_frame;

// ---- Script page

namespace {

// Packs the boxes into two bit sets in which box n owns bit n, so ticking boxes 0 and 2 alone
// gives checked the value 5. The click rules work on this value and not on the widgets.
ScriptBoxStates readBoxStates(const std::array<QCheckBox*, kScriptOptionBoxCount>& boxes)
{
    ScriptBoxStates states;
    for (int box = 0; box < kScriptOptionBoxCount; ++box) {
        const QCheckBox* check = boxes[static_cast<std::size_t>(box)];
        if (check->isChecked())
            states.checked |= 1U << box;
        if (check->isEnabled())
            states.enabled |= 1U << box;
    }
    return states;
}

// Copies both bit sets back to the widgets. Qt's setChecked emits toggled but not clicked, so a
// handler connected to clicked does not run again from here.
void writeBoxStates(const std::array<QCheckBox*, kScriptOptionBoxCount>& boxes, const ScriptBoxStates& states)
{
    for (int box = 0; box < kScriptOptionBoxCount; ++box) {
        QCheckBox* check = boxes[static_cast<std::size_t>(box)];
        check->setChecked((states.checked & (1U << box)) != 0);
        check->setEnabled((states.enabled & (1U << box)) != 0);
    }
}

} // namespace

// Generates into a string stream first and touches the memo only after that has succeeded. Without
// a selected object or a generator it returns at once, and the old text stays.
void TDbViewFrame::ShowDdlScript()
{
    if (selectedObject_ == nullptr || ddlGenerator_ == nullptr)
        return;
    const std::uint32_t checked = readBoxStates(scriptOptions).checked;
    std::wostringstream out;
    // Cleared only after the last generating call, so a throw of any type leaves it set. The
    // preset text and help context serve the catch-all branch, which has no message of its own.
    bool failed = true;
    std::wstring failure = L"Unknown exception raised!";
    HelpContext helpContext = kHelpUnknown;
    try {
        // The generator outlives this call, so its options and prefix mode are set anew on each
        // run and a changed setting or box shows in the next script.
        ddlGenerator_->setOptions(getDdlOptions(*context_.settings));
        ddlGenerator_->setSchemaPrefixMode((checked & bitOf(ScriptOptionBox::AlwaysQualify)) != 0
                                               ? schema::SchemaPrefixMode::Always
                                               : schema::SchemaPrefixMode::OtherSchemas);
        const schema::DdlContentMask mask = scriptMask(selectedObject_->getObjectType(), checked);
        writeScriptDdl(out, *ddlGenerator_, *selectedObject_, mask, this);
        failed = false;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what()).toStdWString();
        helpContext = kHelpStdException;
    } catch (...) {
    }
    // As an event handler's exception: the box, and the text stays as it was.
    if (failed) {
        context_.messages->show(MessageType::Error, failure, mbOK | mbHelp, helpContext);
        return;
    }
    // Set together with the new text, so the name offered by Save as belongs to the script on
    // display. An object EMP with the extension sql gives EMP.sql; the dot is added here.
    scriptFileName_ = selectedObject_->getName().c_str() + std::wstring(L".") + context_.settings->getDDLFileExt();
    memoScript->setPlainText(QString::fromStdWString(out.str()));
    memoScript->moveCursor(QTextCursor::Start);
    memoScript->verticalScrollBar()->setValue(0);
    memoScript->horizontalScrollBar()->setValue(0);
}

void TDbViewFrame::btnShowDdlOptionsClick()
{
    // isHidden reads the panel's own hide flag. isVisible would also be false while a parent is
    // hidden, and the two panels could then fail to swap.
    const bool optionsShown = !pnlScriptOptions->isHidden();
    pnlScriptMain->setVisible(optionsShown);
    pnlScriptOptions->setVisible(!optionsShown);
}

void TDbViewFrame::cbDropClick()
{
    ShowDdlScript();
}

void TDbViewFrame::cbNotNullsClick()
{
    ScriptBoxStates states = readBoxStates(scriptOptions);
    cbNotNullsRule(states);
    // The boxes must be written before ShowDdlScript, which reads them again from the widgets and
    // would otherwise miss what the rule changed.
    writeBoxStates(scriptOptions, states);
    ShowDdlScript();
}

// The box number is cast to ScriptOptionBox without a check, so the caller must pass the value of
// an enumerator.
void TDbViewFrame::cbEnabledBoxClick(int box)
{
    ScriptBoxStates states = readBoxStates(scriptOptions);
    cbEnabledBoxRule(states, static_cast<ScriptOptionBox>(box));
    writeBoxStates(scriptOptions, states);
    ShowDdlScript();
}

void TDbViewFrame::cbCreateClick()
{
    // The "Not Nulls" rule follows within cbCreateRule.
    ScriptBoxStates states = readBoxStates(scriptOptions);
    cbCreateRule(states);
    writeBoxStates(scriptOptions, states);
    ShowDdlScript();
}

void TDbViewFrame::menuDdlScriptPopup()
{
    const bool empty = memoScript->document()->isEmpty();
    miSelectAll1->setEnabled(!empty);
    miSaveAs1->setEnabled(!empty);
    miCopy1->setEnabled(memoScript->textCursor().hasSelection());
}

void TDbViewFrame::miCopy1Click()
{
    memoScript->copy();
}

void TDbViewFrame::miSelectAll1Click()
{
    memoScript->selectAll();
}

void TDbViewFrame::miSaveAs1Click()
{
    const std::wstring extension = context_.settings->getDDLFileExt();
    FileDialogRequest request;
    request.parent = this;
    request.title = L"Save as";
    request.filter = scriptSaveFilter(extension);
    request.fileName = scriptFileName_;
    request.defaultSuffix = extension;
    request.mayChangeDirectory = context_.settings->getAlterWorkingDir();
    std::wstring path;
    if (!context_.fileDialogs->chooseSaveFile(request, path))
        return;
    // Plain text as the memo writes it: CR LF line ends, UTF-8 without byte order mark.
    QString text = memoScript->toPlainText();
    // toPlainText separates lines with a bare line feed, so the replacement yields one CR per
    // line: "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!WriteTextFile(path, text.toUtf8().toStdString(), false))
        context_.messages->show(MessageType::Error, L"Cannot create file \"" + path + L"\".", mbOK | mbHelp,
                                kHelpFileCreate);
}

} // namespace orvo
