#include "app/DialogKeys.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace orvo {

namespace {

/// Qt makes a focused push button of a dialog its default while autoDefault is on, which it is by default.
class DefaultButtonKeeper : public QObject {
public:
    explicit DefaultButtonKeeper(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            for (QPushButton* button : dialog_.findChildren<QPushButton*>())
                if (button->window() == &dialog_)
                    button->setAutoDefault(false);
        }
        return false;
    }

private:
    QDialog& dialog_;
};

/// F1 reaches the window when no widget inside took it; none of ours does.
class HelpKey : public QObject {
public:
    HelpKey(QWidget& window, QAbstractButton& help) : QObject(&window), window_(window), help_(&help) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        if (help_ && help_->isVisible() && help_->isEnabled())
            help_->click();
        return true;
    }

private:
    QWidget& window_;
    QPointer<QAbstractButton> help_;
};

} // namespace

void keepDefaultButton(QDialog& dialog)
{
    dialog.installEventFilter(new DefaultButtonKeeper(dialog));
}

void helpOnF1(QWidget& window, QAbstractButton& help)
{
    window.installEventFilter(new HelpKey(window, help));
}

} // namespace orvo
