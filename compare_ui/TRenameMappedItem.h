// The modal "Rename Assigned Name" dialog: the name a reference schema is mapped to when the working
// database has no counterpart.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

class AppContext;
class MessageService;

class TRenameMappedItem : public QDialog {
    Q_OBJECT
public:
    /// What confirming a typed name does.
    enum class Outcome { Stay, Cancel, Accept };
    /// What the key filter does with a typed character.
    enum class Key { Typed, UpperCased, Dropped };
    /// True when the working database already uses the name.
    using NameInUse = std::function<bool(const std::wstring& name)>;

    explicit TRenameMappedItem(MessageService& messages, QWidget* parent = nullptr);
    ~TRenameMappedItem() override;

    /// The application-wide dialog, created on first use and kept in the context.
    static TRenameMappedItem& Instance(AppContext& context, QWidget* owner = nullptr);

    /// Asked by OK; set by the caller before the dialog is shown, dropped when it is hidden.
    void SetNameInUse(NameInUse inUse) { nameInUse_ = std::move(inUse); }

    /// The rules of OK: an empty text is refused, the text shown at the start cancels, a name with a
    /// double quote or a control character is refused, a name in use is refused, any other is taken.
    static Outcome ConfirmName(const std::wstring& shown, const std::wstring& text, const NameInUse& inUse,
                               MessageService& messages);
    /// While "Legal Characters Only" is checked: A to Z pass, a to z become upper case, and in an edit
    /// that is not empty the digits, "_", "#", "$" and backspace pass; everything else is dropped.
    static Key FilterKey(wchar_t typed, bool editEmpty, bool legalOnly);

    QLabel* labelLeftName;
    QLineEdit* edLeftName;
    QLabel* labelArrows;
    QLabel* labelRightName;
    QLineEdit* edRightName;
    QCheckBox* cbLegalOnly;
    QPushButton* btnOk;
    QPushButton* btnCancel;

public slots:
    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageService& messages_;
    NameInUse nameInUse_;
    /// edLeftName's text when the dialog was shown.
    std::wstring shownName_;
};

} // namespace orvo
