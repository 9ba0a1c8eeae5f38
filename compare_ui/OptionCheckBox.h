// A check box of the compare options page: the user's click never makes it grayed.
#pragma once

#include <QCheckBox>

#include <functional>

namespace orvo {

class OptionCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit OptionCheckBox(const QString& text, QWidget* parent = nullptr);

    /// Decides the state a click gives in place of the box itself; the handler sets it.
    std::function<void()> clickHandler;

protected:
    /// Without a handler: a grayed or unchecked box becomes checked, a checked one unchecked.
    void nextCheckState() override;
};

} // namespace orvo
