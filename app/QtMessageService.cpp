#include "app/QtMessageService.h"

#include "app/DialogKeys.h"
#include "app/HelpService.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo {

MessageButton QtMessageService::show(MessageType type, const std::wstring& text, unsigned buttons,
                                     HelpContext helpContext)
{
    QMessageBox box;
    switch (type) {
    case MessageType::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Error"));
        break;
    case MessageType::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Warning"));
        break;
    case MessageType::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
    case MessageType::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirm"));
        break;
    case MessageType::Plain:
        box.setWindowTitle(QStringLiteral("Orvo"));
        break;
    }
    // Messages carry captured names, which must not be laid out as markup.
    box.setTextFormat(Qt::PlainText);
    // The Oracle client ends its texts with a line feed, which the box would show as an empty last line.
    std::wstring_view shownText = text;
    while (!shownText.empty() && (shownText.back() == L'\n' || shownText.back() == L'\r'))
        shownText.remove_suffix(1);
    box.setText(QString::fromWCharArray(shownText.data(), static_cast<qsizetype>(shownText.size())));
    const std::pair<MessageButton, QMessageBox::StandardButton> kButtons[] = {
        {mbYes, QMessageBox::Yes},
        {mbNo, QMessageBox::No},
        {mbOK, QMessageBox::Ok},
        {mbCancel, QMessageBox::Cancel},
        {mbYesToAll, QMessageBox::YesToAll},
    };
    std::vector<std::pair<QAbstractButton*, MessageButton>> shown;
    for (const auto& [ours, standard] : kButtons)
        if ((buttons & ours) != 0)
            shown.emplace_back(box.addButton(standard), ours);
    if (shown.empty())
        shown.emplace_back(box.addButton(QMessageBox::Ok), mbOK);
    // Beside Help the box finds no escape button of its own: Escape answers as Cancel, else as OK.
    for (const MessageButton escape : {mbCancel, mbOK}) {
        const auto found =
            std::find_if(shown.begin(), shown.end(), [escape](const auto& pair) { return pair.second == escape; });
        if (found != shown.end()) {
            box.setEscapeButton(found->first);
            break;
        }
    }
    if ((buttons & mbHelp) != 0) {
        // An action-role button leaves the box open; a help-role one would close it.
        QPushButton* help = box.addButton(QStringLiteral("&Help"), QMessageBox::ActionRole);
        help->disconnect();
        QObject::connect(help, &QPushButton::clicked, [this, helpContext] { help_.showContext(helpContext); });
        helpOnF1(box, *help);
    }
    box.exec();
    for (const auto& [button, ours] : shown)
        if (box.clickedButton() == button)
            return ours;
    return (buttons & mbCancel) != 0 ? mbCancel : shown.front().second;
}

} // namespace orvo
