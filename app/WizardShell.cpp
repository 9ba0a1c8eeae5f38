/*
 * Builds the common frame of a wizard dialog: a page stack on top, a button row below and help
 * tied to the page on view. A derived wizard adds its pages with addPage, builds the row with
 * addButtonRow and then calls setButtons when the enabled buttons change. The button pointers are
 * null until addButtonRow has run, so setButtons needs it first.
 */
#include "app/WizardShell.h"

#include "app/AppContext.h"
#include "app/DialogKeys.h"
#include "app/HelpService.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvo {

WizardShell::WizardShell(AppContext& context, QWidget* parent, HelpContext wizardHelpContext)
    : QDialog(parent), context_(context), layout_(new QVBoxLayout(this)), wizardHelpContext_(wizardHelpContext)
{
    setModal(true);
    keepDefaultButton(*this);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    layout_->addWidget(pages, 1);
}

void WizardShell::addPage(QWidget* page, HelpContext helpContext)
{
    pages->addWidget(page);
    // Kept in step with the stack: the context at index i belongs to page i, so a page put into
    // the stack directly would shift the lookup.
    helpContexts_.push_back(helpContext);
}

HelpContext WizardShell::currentHelpContext() const
{
    const int index = pages->currentIndex();
    // An empty stack reports index -1, which falls back to the wizard's own context.
    return index >= 0 && static_cast<std::size_t>(index) < helpContexts_.size() ? helpContexts_[index]
                                                                                : wizardHelpContext_;
}

WizardButtonRow WizardButtonRow::withoutNames() const
{
    WizardButtonRow row = *this;
    for (Button* button : {&row.back, &row.next, &row.finish, &row.cancel, &row.help})
        button->name.clear();
    return row;
}

WizardButtonRow WizardButtonRow::withAccelerators(bool onFinish) const
{
    WizardButtonRow row = *this;
    row.back.caption = QStringLiteral("< &Back");
    row.next.caption = QStringLiteral("&Next >");
    if (onFinish)
        row.finish.caption = QStringLiteral("&Finish");
    return row;
}

void WizardShell::addButtonRow(const WizardButtonRow& row)
{
    buttonRow_ = new QHBoxLayout;
    if (row.alignRight)
        buttonRow_->addStretch(1);
    auto button = [this, &row](const WizardButtonRow::Button& spec) {
        auto* pushButton = new QPushButton(spec.caption, this);
        if (!spec.name.isEmpty())
            pushButton->setObjectName(spec.name);
        // A QPushButton in a dialog is auto-default from the start and would take over Return once
        // it has focus.
        pushButton->setAutoDefault(false);
        buttonRow_->addWidget(pushButton);
        return pushButton;
    };
    btnBack = button(row.back);
    btnNext = button(row.next);
    btnFinish = button(row.finish);
    btkCancel = button(row.cancel);
    btnHelp = button(row.help);
    layout_->addLayout(buttonRow_);
    connect(btkCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (context_.help != nullptr)
            context_.help->showContext(currentHelpContext());
    });
    helpOnF1(*this, *btnHelp);
}

void WizardShell::setButtons(const WizardButtons& buttons)
{
    btnBack->setEnabled(buttons.back);
    btnNext->setEnabled(buttons.next);
    btnFinish->setEnabled(buttons.finish);
    // Next wins when both are enabled; with neither enabled, no default is set here.
    btnNext->setDefault(buttons.next);
    btnFinish->setDefault(!buttons.next && buttons.finish);
}

} // namespace orvo
