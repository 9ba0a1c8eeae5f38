#include "compare_ui/SchemaMappingPage.h"

#include "delta/DeltaOptions.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvo {

SchemaMappingPage::SchemaMappingPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MapSchema"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Schemas and roles are compared by their own names."), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
}

SchemaMappingPage::~SchemaMappingPage() = default;

void SchemaMappingPage::BuildLists(const schema::Database*, const schema::Database*) {}

void SchemaMappingPage::ResetSchemaMappings() {}

void SchemaMappingPage::BuildSchemaMapping(delta::DeltaOptions& options, std::wostream&) const
{
    options.clearSchemaMappings();
}

} // namespace orvo
