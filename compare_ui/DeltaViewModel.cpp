/*
 * Owns the delta on display and the presentation settings, and tells the listener when to clear,
 * build or announce. A new delta replaces the old in a fixed order: clear the navigator, discard
 * the old delta, store the new one, build the root, announce it. Discarded deltas go to the
 * freeing queue if one is set.
 */
#include "compare_ui/DeltaViewModel.h"

#include "app/FreeingQueue.h"
#include "app/TApplicationSettings.h"
#include "delta/DatabaseDelta.h"

#include <utility>

namespace orvo {

namespace {

// Sets bits 2, 4, 8 and 16, that is 30; equivalent objects are the one group left out.
constexpr int kDefaultFlags =
    pfShowExtraObjects | pfShowAbsentObjects | pfShowChangedObjects | pfShowEquivalentProperties;
constexpr int kDefaultGroupBy = 1;

} // namespace

DeltaViewModel::DeltaViewModel(DeltaViewListener& listener, const TApplicationSettings* settings)
    : listener_(listener), settings_(settings), FPresentationFlags(ReadPresentationFlags()), FGroupBy(readGroupBy())
{
}

DeltaViewModel::~DeltaViewModel() = default;

void DeltaViewModel::SetDelta(std::unique_ptr<delta::DatabaseDelta> delta)
{
    listener_.ClearNavigator();
    DiscardDelta();
    FDelta = std::move(delta);
    // Set for a null delta too, so a comparison without differences still counts as held and its
    // closing is announced.
    FHasDelta = true;
    listener_.BuildRootNode();
    listener_.DeltaChanged();
}

void DeltaViewModel::CloseDelta()
{
    listener_.ClearNavigator();
    DiscardDelta();
}

void DeltaViewModel::DiscardDelta()
{
    if (!FDelta && !FHasDelta)
        return;
    // Called while the delta is still held, so the listener can still read it. The flags cleared
    // below make a second discard return early without another announcement.
    listener_.DeltaClosed();
    if (freeing_ != nullptr)
        // A large delta takes most of a second to delete; the main thread goes on meanwhile.
        freeing_->free(std::move(FDelta));
    FDelta.reset();
    FHasDelta = false;
}

void DeltaViewModel::WaitForFreeing()
{
    if (freeing_ != nullptr)
        freeing_->wait();
}

void DeltaViewModel::ApplyPresentation()
{
    const int flags = ReadPresentationFlags();
    const int groupBy = readGroupBy();
    if (flags == FPresentationFlags && groupBy == FGroupBy)
        return;
    FPresentationFlags = flags;
    FGroupBy = groupBy;
    // The new values are stored before this check, so a delta handed over later is presented with
    // them.
    if (!FDelta)
        return;
    listener_.ClearNavigator();
    listener_.BuildRootNode();
    listener_.ShowDetailPage(DetailPage::dpSummary);
}

int DeltaViewModel::ReadPresentationFlags() const
{
    if (settings_ == nullptr)
        return kDefaultFlags;
    int flags = 0;
    if (settings_->getShowEquivalentObjects())
        flags |= pfShowEquivalentObjects;
    if (settings_->getShowExtraObjects())
        flags |= pfShowExtraObjects;
    if (settings_->getShowAbsentObjects())
        flags |= pfShowAbsentObjects;
    if (settings_->getShowChangedObjects())
        flags |= pfShowChangedObjects;
    if (settings_->getShowEquivalentProperties())
        flags |= pfShowEquivalentProperties;
    return flags;
}

int DeltaViewModel::readGroupBy() const
{
    return settings_ != nullptr ? settings_->getDeltaGroupBy() : kDefaultGroupBy;
}

} // namespace orvo
