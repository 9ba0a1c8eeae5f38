// The modal "Rename Schema or Role" dialog: edits one entry of a list of schema and role names.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

class AppContext;
class MessageService;

class TRenameSchema : public QDialog {
    Q_OBJECT
public:
    /// What confirming a typed name does.
    enum class Outcome { Stay, Cancel, Accept };

    TRenameSchema(MessageService& messages, QWidget* parent = nullptr);
    ~TRenameSchema() override;

    /// The application-wide dialog, created on first use and kept in the context.
    static TRenameSchema& Instance(AppContext& context, QWidget* owner = nullptr);

    /// The caller's list, changed in place on OK; not owned; null for none.
    void SetNames(std::vector<std::wstring>* names) { names_ = names; }
    void SetIndex(int index) { index_ = index; }

    /// The rules of OK: an empty text is refused (and receives the entry's name back), the unchanged
    /// name cancels, a name with a double quote or a control character is refused, a name the list
    /// holds is refused, any other replaces the entry. Names compare exactly.
    static Outcome ConfirmName(std::vector<std::wstring>* names, int index, std::wstring& text,
                               MessageService& messages);

    QLabel* labelNewName;
    QLineEdit* edNewName;
    QCheckBox* cbUpperOnly;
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
    std::vector<std::wstring>* names_ = nullptr;
    int index_ = 0;
};

} // namespace orvo
