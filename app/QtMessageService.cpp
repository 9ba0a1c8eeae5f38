#include "app/QtMessageService.h"

#include "app/DialogKeys.h"
#include "app/HelpService.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo {

/// The box's own sizing wraps at a width of its own and may cut the last line of a text whose words are long
/// (paths); the label is made as wide as the text's longest line, within two thirds of the screen, never
/// narrower than its longest word, and as high as the text wrapped at that width.
void FitMessageBoxToText(QMessageBox& box)
{
    const QString text = box.text();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr)
        return;
    const QFontMetrics metrics(label->font());
    int longestLine = 0;
    int longestWord = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        longestLine = std::max(longestLine, metrics.horizontalAdvance(line));
        for (const QString& word : line.split(QLatin1Char(' ')))
            longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
    }
    const QScreen* screen = box.screen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    const int slack = metrics.averageCharWidth();
    int width = std::min(longestLine + slack, screenWidth * 2 / 3);
    width = std::max(width, std::min(longestWord + slack, screenWidth - 160));
    label->setWordWrap(true);
    label->setMinimumWidth(width);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    label->setMinimumHeight(bounds.height());
}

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
    const QString boxText = QString::fromWCharArray(shownText.data(), static_cast<qsizetype>(shownText.size()));
    box.setText(boxText);
    FitMessageBoxToText(box);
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
