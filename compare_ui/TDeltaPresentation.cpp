/*
 * Lets the user choose which objects and properties of a delta are shown, and keeps the choices in
 * the application settings. Showing the dialog makes FormShow copy the settings into the controls;
 * closing it goes through done to FormHide, which writes them back only after OK. Both happen
 * inside exec, so when Execute returns true the new choices are already in the settings. The
 * grouping is displayed but cannot be changed, and its stored value is carried through unchanged.
 */
#include "compare_ui/TDeltaPresentation.h"

#include "app/AppContext.h"
#include "app/DialogKeys.h"
#include "app/HelpService.h"
#include "app/TApplicationSettings.h"
#include "compare_ui/PresentationChoices.h"
#include "foundation/HelpContexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvo {

namespace {

QCheckBox* checkBox(const char* name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    return box;
}

} // namespace

TDeltaPresentation::TDeltaPresentation(AppContext& context, QWidget* owner) : QDialog(owner), context_(context)
{
    setObjectName(QStringLiteral("DeltaPresentation"));
    setWindowTitle(QStringLiteral("Delta Presentation Options"));
    // With CustomizeWindowHint only the hints named here apply, so the title bar is requested
    // without a close button. OK, Cancel and the Escape key remain as ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    gbShow = new QGroupBox(QStringLiteral("Show"), this);
    gbShow->setObjectName(QStringLiteral("gbShow"));
    auto* showLayout = new QVBoxLayout(gbShow);
    cbShowEquivalentObjects = checkBox("cbShowEquivalentObjects", QStringLiteral("Equivalent Objects"),
                                       QStringLiteral("Show equivalent objects"), gbShow);
    cbShowExtraObjects = checkBox("cbShowExtraObjects", QStringLiteral("Extra Objects"),
                                  QStringLiteral("Show objects which are extra in the reference database"), gbShow);
    cbShowAbsentObjects = checkBox("cbShowAbsentObjects", QStringLiteral("Absent Objects"),
                                   QStringLiteral("Show objects which are absent in the reference database"), gbShow);
    cbShowChangedObjects = checkBox("cbShowChangedObjects", QStringLiteral("Changed Objects"),
                                    QStringLiteral("Show objects which are different"), gbShow);
    cbShowEquivalentProperties = checkBox("cbShowEquivalentProperties", QStringLiteral("Equivalent Properties"),
                                          QStringLiteral("Show object properties which are equivalent"), gbShow);
    for (QCheckBox* box : {cbShowEquivalentObjects, cbShowExtraObjects, cbShowAbsentObjects, cbShowChangedObjects})
        showLayout->addWidget(box);
    showLayout->addSpacing(12);
    showLayout->addWidget(cbShowEquivalentProperties);
    showLayout->addStretch(1);
    choices->addWidget(gbShow);

    rgGroupBy = new QGroupBox(QStringLiteral("Group By"), this);
    rgGroupBy->setObjectName(QStringLiteral("rgGroupBy"));
    rgGroupBy->setToolTip(QStringLiteral("Group (1) Object types with schemas -or- (2) Schemas within object types"));
    auto* groupLayout = new QVBoxLayout(rgGroupBy);
    groupByButtons = new QButtonGroup(this);
    const QString items[] = {QStringLiteral("Schema / Object Type"), QStringLiteral("Object Type / Schema")};
    // The index becomes the button's id, and the id is the value kept as groupBy: 0 for schema
    // first, 1 for object type first. Reordering the items would change the meaning of stored
    // settings.
    for (int index = 0; index < 2; ++index) {
        auto* radio = new QRadioButton(items[index], rgGroupBy);
        radio->setObjectName(QStringLiteral("rgGroupBy%1").arg(index));
        groupByButtons->addButton(radio, index);
        groupLayout->addWidget(radio);
    }
    // This choice stays visible when there are no settings, because FormShow then returns before
    // it touches the controls.
    groupByButtons->button(1)->setChecked(true);
    groupLayout->addStretch(1);
    // The tree is always grouped by object type, then schema.
    rgGroupBy->setEnabled(false);
    choices->addWidget(rgGroupBy);
    layout->addLayout(choices);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    keepDefaultButton(*this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDeltaPresentation::~TDeltaPresentation() = default;

bool TDeltaPresentation::Execute()
{
    return exec() == QDialog::Accepted;
}

// Plain F1 opens the dialog's help topic. The key is accepted even without a help service, so it
// is not passed on to the parent; other keys go to QDialog, which handles Enter and Escape.
void TDeltaPresentation::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (context_.help)
            context_.help->showContext(kHelpDeltaPresentation);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDeltaPresentation::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Skips the show events that come from the window system, which would otherwise overwrite the
    // user's unsaved choices with the stored ones.
    if (!event->spontaneous())
        FormShow();
}

void TDeltaPresentation::FormShow()
{
    if (!context_.settings)
        return;
    const PresentationChoices choices = readPresentationChoices(*context_.settings);
    cbShowEquivalentObjects->setChecked(choices.showEquivalentObjects);
    cbShowExtraObjects->setChecked(choices.showExtraObjects);
    cbShowAbsentObjects->setChecked(choices.showAbsentObjects);
    cbShowChangedObjects->setChecked(choices.showChangedObjects);
    cbShowEquivalentProperties->setChecked(choices.showEquivalentProperties);
    // Kept because the radio buttons cannot represent a value other than 0 or 1, and FormHide
    // needs the original to write it back.
    loadedGroupBy_ = choices.groupBy;
    // A value without an item shows none checked.
    groupByButtons->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is off during this
    // loop. With a stored value of 5, both buttons end up unchecked.
    for (QAbstractButton* radio : groupByButtons->buttons())
        radio->setChecked(groupByButtons->id(radio) == choices.groupBy);
    groupByButtons->setExclusive(true);
}

// Both OK and Cancel pass through here. The base call sets the result() that FormHide tests, so it
// has to come first.
void TDeltaPresentation::done(int result)
{
    QDialog::done(result);
    FormHide();
}

void TDeltaPresentation::FormHide()
{
    if (result() != QDialog::Accepted || !context_.settings)
        return;
    // Starts from a default object and not from the stored values, so a choice that is not copied
    // below would reach the writer with its default.
    PresentationChoices choices;
    choices.showEquivalentObjects = cbShowEquivalentObjects->isChecked();
    choices.showExtraObjects = cbShowExtraObjects->isChecked();
    choices.showAbsentObjects = cbShowAbsentObjects->isChecked();
    choices.showChangedObjects = cbShowChangedObjects->isChecked();
    choices.showEquivalentProperties = cbShowEquivalentProperties->isChecked();
    const int checked = groupByButtons->checkedId();
    // checkedId() is -1 when no button is checked. A stored 5 is therefore written back as 5,
    // while a stored 0 checks the first button and returns as 0.
    choices.groupBy = checked >= 0 ? checked : loadedGroupBy_;
    writePresentationChoices(*context_.settings, choices);
}

} // namespace orvo
