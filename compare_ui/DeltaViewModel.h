// What the differences view owns and decides, without widgets: the delta, the presentation flags and
// the rules of handing over, closing and re-presenting.
#pragma once

#include <memory>

namespace orvo::delta {
class DatabaseDelta;
}

namespace orvo {

class FreeingQueue;
class TApplicationSettings;

/// Bits of the presentation flags: which object states and properties the navigator shows.
enum PresentationFlag : int {
    pfShowEquivalentObjects = 1,
    pfShowExtraObjects = 2,
    pfShowAbsentObjects = 4,
    pfShowChangedObjects = 8,
    pfShowEquivalentProperties = 16,
};

/// The detail pages of the view; the values are the view's page numbers.
enum class DetailPage : int {
    dpNone = 0,
    dpSummary = 2,
    dpProperties = 3,
    dpObjectsList = 4,
    dpTextDiffs = 5,
};

/// What the model asks of the view and, through it, of the main window.
class DeltaViewListener {
public:
    virtual ~DeltaViewListener() = default;
    /// Empties the navigator and resets the detail panels.
    virtual void ClearNavigator() = 0;
    /// Builds the navigator's root for the delta held (none: "No differences").
    virtual void BuildRootNode() = 0;
    virtual void ShowDetailPage(DetailPage page) = 0;
    /// Tells the main window that a delta was handed over.
    virtual void DeltaChanged() = 0;
    /// Tells the main window that the differences are gone.
    virtual void DeltaClosed() = 0;
};

class DeltaViewModel {
public:
    /// Reads the flags and DeltaGroupBy from the settings; without settings their defaults.
    DeltaViewModel(DeltaViewListener& listener, const TApplicationSettings* settings);
    ~DeltaViewModel();
    DeltaViewModel(const DeltaViewModel&) = delete;
    DeltaViewModel& operator=(const DeltaViewModel&) = delete;

    /// Takes over the delta (null: a comparison without differences), deleting the one held first.
    void SetDelta(std::unique_ptr<delta::DatabaseDelta> delta);
    /// Clears the navigator and discards the delta.
    void CloseDelta();
    /// Tells the main window, once, when a delta was held; then deletes it.
    void DiscardDelta();
    /// Returns once the delta discarded last has been deleted.
    void WaitForFreeing();
    /// Where a discarded delta is deleted; null (the default): at once.
    void SetFreeingQueue(FreeingQueue* queue) { freeing_ = queue; }
    /// Stores the flags and DeltaGroupBy of the settings; rebuilds the navigator when either changed
    /// and a delta is shown.
    void ApplyPresentation();
    /// The flag bits of the five DeltaView settings.
    int ReadPresentationFlags() const;

    delta::DatabaseDelta* GetDelta() const noexcept { return FDelta.get(); }
    bool HasDelta() const noexcept { return FHasDelta; }
    int GetPresentationFlags() const noexcept { return FPresentationFlags; }
    int GetGroupBy() const noexcept { return FGroupBy; }

private:
    int readGroupBy() const;

    DeltaViewListener& listener_;
    const TApplicationSettings* settings_;
    std::unique_ptr<delta::DatabaseDelta> FDelta;
    FreeingQueue* freeing_ = nullptr;
    bool FHasDelta = false;
    int FPresentationFlags;
    int FGroupBy;
};

} // namespace orvo
