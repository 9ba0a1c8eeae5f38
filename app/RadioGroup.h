// A titled group of radio buttons numbered from 0, at most one selected.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace orvo {

class RadioGroup : public QGroupBox {
public:
    /// Checked -1 leaves every item unchecked.
    RadioGroup(const QString& title, const QStringList& items, int checked, QWidget* parent);

    /// The checked item, -1 when none is.
    int itemIndex() const;
    /// Checks the item; an index out of range changes nothing.
    void setItemIndex(int index);

    /// Names the group and its items "<name>0", "<name>1" ...
    void nameItems(const QString& name);

    QButtonGroup* buttons() const { return buttons_; }
    QRadioButton* item(int index) const;
    QVBoxLayout* itemLayout() const { return layout_; }

private:
    /// Only the checked item, or the first while none is, takes the focus from Tab.
    void updateTabStop();

    QButtonGroup* buttons_;
    QVBoxLayout* layout_;
};

} // namespace orvo
