/*
 * Keeps a set of radio buttons whose QButtonGroup ids equal their places in items, so index and id
 * are interchangeable in the methods here. The group holds the selection; each toggle runs
 * updateTabStop again, which leaves a single button reachable by Tab.
 */
#include "app/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvo {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int checked, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)), layout_(new QVBoxLayout(this))
{
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        buttons_->addButton(button, index);
        layout_->addWidget(button);
    }
    setItemIndex(checked);
    // Tab enters the group at its checked item, the arrow keys move within it.
    updateTabStop();
    // Connected after the first selection, which is why the constructor calls updateTabStop
    // itself.
    connect(buttons_, &QButtonGroup::idToggled, this, [this] { updateTabStop(); });
}

void RadioGroup::updateTabStop()
{
    const QList<QAbstractButton*> items = buttons_->buttons();
    QAbstractButton* stop = buttons_->checkedButton();
    if (stop == nullptr && !items.isEmpty())
        stop = items.front();
    for (QAbstractButton* button : items)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

int RadioGroup::itemIndex() const
{
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An id without a button, -1 included, gives null, so this call cannot clear a selection.
    if (QAbstractButton* button = buttons_->button(index))
        button->setChecked(true);
}

void RadioGroup::nameItems(const QString& name)
{
    setObjectName(name);
    for (QAbstractButton* button : buttons_->buttons())
        button->setObjectName(name + QString::number(buttons_->id(button)));
}

QRadioButton* RadioGroup::item(int index) const
{
    // Null for an index out of range.
    return static_cast<QRadioButton*>(buttons_->button(index));
}

} // namespace orvo
