// The image lists the windows share, drawn by code.
#pragma once

#include <QIcon>

#include <vector>

namespace orvo {

class CommonResources {
public:
    CommonResources();

    /// Actions, menus and tool bars.
    std::vector<QIcon> ilButtons;
    /// One image per navigator kind code.
    std::vector<QIcon> ilDbObjects;
    /// Grid flags and markers.
    std::vector<QIcon> ilSpecial;
    /// States of the differences tree.
    std::vector<QIcon> ilDeltaState;
    /// Check marks of the differences view.
    std::vector<QIcon> ilDeltaChecks;
    /// States of the compare wizard's tree.
    std::vector<QIcon> ilCompareTree;
};

} // namespace orvo
