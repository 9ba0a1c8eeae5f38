/*
 * Stands in for the differences view with a single label, and tells the main window whenever a
 * comparison arrives or goes. The raw pointer answers GetDelta, while ownership is kept apart
 * because the pointer may also refer to a static placeholder that must never be freed.
 */
#include "testsupport/FakeDeltaView.h"

#include "app/TMainForm.h"
#include "delta/DatabaseDelta.h"

#include <QLabel>

namespace orvo::test {

namespace {

// Never dereferenced: it only stands for a comparison being held.
alignas(8) char standInDelta;

} // namespace

FakeDeltaView::FakeDeltaView(TMainForm& window, QWidget* page) : window_(window), label_(new QLabel(page))
{
    label_->setAlignment(Qt::AlignCenter);
}

FakeDeltaView::~FakeDeltaView()
{
    // Qt takes a deleted child out of its parent. The view must go before the page, which would
    // otherwise delete the label first.
    delete label_;
}

void FakeDeltaView::setDelta()
{
    delta_ = reinterpret_cast<delta::DatabaseDelta*>(&standInDelta);
    label_->setText(QStringLiteral("Differences between the working and the reference model"));
    window_.DeltaChanged();
}

void FakeDeltaView::SetDelta(std::unique_ptr<delta::DatabaseDelta> delta)
{
    calls.push_back("SetDelta");
    owned_ = std::move(delta);
    delta_ = owned_.get();
    label_->setText(delta_ != nullptr ? QStringLiteral("Differences between the working and the reference model")
                                      : QStringLiteral("No differences"));
    window_.DeltaChanged();
}

void FakeDeltaView::ClearDelta()
{
    calls.push_back("ClearDelta");
    // Clearing with nothing held is still recorded, but the window hears no DeltaClosed.
    if (delta_ == nullptr)
        return;
    // Dropped before DeltaClosed, so that GetDelta already answers null while the window reacts.
    delta_ = nullptr;
    owned_.reset();
    label_->clear();
    window_.DeltaClosed();
}

QWidget* FakeDeltaView::widget()
{
    return label_;
}

} // namespace orvo::test
