/*
 * Builds the exception's two texts from one message: UTF-8 for what(), wide for message().
 */
#include "app/UiException.h"

#include <QString>

namespace orvo {

UiException::UiException(const std::wstring& message, HelpContext helpContext)
    : std::runtime_error(QString::fromStdWString(message).toStdString()), message_(message), helpContext_(helpContext)
{
}

} // namespace orvo
