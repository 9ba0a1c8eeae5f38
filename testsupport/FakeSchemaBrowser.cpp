/*
 * Holds an optional model and shows in a label whether there is one, using the browser's name.
 * Both setModel overloads end in the one that takes ownership, so label and model change together.
 */
#include "testsupport/FakeSchemaBrowser.h"

#include "schema/Database.h"

#include <QLabel>

namespace orvo::test {

FakeSchemaBrowser::FakeSchemaBrowser(QWidget* page, std::wstring name)
    : label_(new QLabel(page)), name_(std::move(name))
{
    label_->setAlignment(Qt::AlignCenter);
    setModel(false);
}

FakeSchemaBrowser::~FakeSchemaBrowser()
{
    // This also detaches the label from its page, so the browser must be destroyed before the
    // page.
    delete label_;
}

void FakeSchemaBrowser::setModel(bool present)
{
    setModel(present ? schema::Database::create() : nullptr);
}

void FakeSchemaBrowser::setModel(std::unique_ptr<schema::Database> database)
{
    database_ = std::move(database);
    label_->setText(database_ ? QStringLiteral("Model of %1").arg(QString::fromStdWString(name_))
                              : QStringLiteral("No model in %1").arg(QString::fromStdWString(name_)));
}

QWidget* FakeSchemaBrowser::widget()
{
    return label_;
}

} // namespace orvo::test
