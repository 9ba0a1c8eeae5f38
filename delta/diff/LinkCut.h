// Cuts one change off the rest of its list for as long as it lives.
#pragma once

#include "delta/diff/Change.h"

namespace diff {

/// Restores the change's link when it goes, also when an exception passes.
class LinkCut {
public:
    explicit LinkCut(Change& change) noexcept : change_(change), link_(change.link) { change.link = nullptr; }
    ~LinkCut() { change_.link = link_; }
    LinkCut(const LinkCut&) = delete;
    LinkCut& operator=(const LinkCut&) = delete;

private:
    Change& change_;
    Change* link_;
};

} // namespace diff
