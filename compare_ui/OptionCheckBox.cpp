/*
 * Hands a click to the handler if one is set, and otherwise toggles without passing through the
 * grayed state.
 */
#include "compare_ui/OptionCheckBox.h"

namespace orvo {

OptionCheckBox::OptionCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setTristate(true);
}

void OptionCheckBox::nextCheckState()
{
    if (clickHandler) {
        clickHandler();
        return;
    }
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace orvo
