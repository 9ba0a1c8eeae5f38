// The compare wizard's "Options" page: which object kinds and properties a comparison counts.
#pragma once

#include "delta/CompareOptions.h"

#include <QWidget>

namespace orvo {

/// A plain page that holds the options it is given; at first every kind and property.
class CompareOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit CompareOptionsPage(QWidget* parent = nullptr);
    ~CompareOptionsPage() override;

    /// Copies what the page holds into the options.
    void ReadOptionsPage(delta::CompareOptions& options) const;
    /// The checked state of the page's EnforceSyncOptions box.
    bool GetEnforceSyncOptions() const { return false; }
    /// Called each time the wizard shows the page first.
    void PageShown();

    /// Puts the options on the page.
    void SetCompareOptions(const delta::CompareOptions& options);

private:
    delta::CompareOptions options_;
};

} // namespace orvo
