/*
 * Keeps one set of compare options behind a page that shows only a label. The set starts with
 * every object kind and property switched on, SetCompareOptions() replaces it and
 * ReadOptionsPage() copies it out again, so nothing the user does on the page changes it.
 */
#include "compare_ui/CompareOptionsPage.h"

#include "delta/CompareOptionDesc.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvo {

namespace {

/// Every object kind and property compared, physical attributes included; grants and text modes as a new
/// options object has them.
delta::CompareOptions everythingCompared()
{
    using Kind = delta::CompareOptionKind;
    delta::CompareOptions options;
    for (const delta::CompareOptionDesc& desc : delta::getCompareOptionDescs()) {
        switch (desc.kind) {
        case Kind::Flag:
            desc.set(options, 1);
            break;
        case Kind::Level:
        case Kind::TableIndexes:
            desc.set(options, 2);
            break;
        case Kind::Storage:
            // 0xFF turns on all eight storage bits, 1 to 128, and 0x0F below the four block
            // attribute bits 1, 2, 4 and 8.
            desc.set(options, 0xFF);
            break;
        case Kind::BlockAttributes:
            desc.set(options, 0x0F);
            break;
        case Kind::Grants:
        case Kind::Mode:
        case Kind::Spaces:
            break;
        }
    }
    // Done after the loop, so that a value the loop gives these two flags cannot stand.
    options.setSyncCompatible(false);
    options.setColumnNullExprIsEmptyDefault(false);
    return options;
}

} // namespace

CompareOptionsPage::CompareOptionsPage(QWidget* parent) : QWidget(parent), options_(everythingCompared())
{
    setObjectName(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Every object kind and property is compared."), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
}

CompareOptionsPage::~CompareOptionsPage() = default;

void CompareOptionsPage::ReadOptionsPage(delta::CompareOptions& options) const
{
    options = options_;
}

void CompareOptionsPage::PageShown() {}

void CompareOptionsPage::SetCompareOptions(const delta::CompareOptions& options)
{
    options_ = options;
}

} // namespace orvo
