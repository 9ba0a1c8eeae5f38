#include "compare_ui/ObjectRenamesPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvo {

ObjectRenamesPage::ObjectRenamesPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ObjectRenames"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Objects are compared by their own names."), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
}

ObjectRenamesPage::~ObjectRenamesPage() = default;

} // namespace orvo
