// Document handler of compare-options files: holds the options read.
#pragma once

#include "delta/CompareOptsParentElt.h"

#include <memory>

namespace orvo::delta {

class CmpOptsDocumentElt : public CompareOptsParentElt {
public:
    CmpOptsDocumentElt();
    ~CmpOptsDocumentElt() override;

    /// Deletes the options held before and keeps these.
    void setCompareOptions(CompareOptions* options) override;
    /// The options read (null when none), which the handler forgets.
    std::unique_ptr<CompareOptions> releaseCompareOptions() noexcept;

private:
    std::unique_ptr<CompareOptions> options_;
};

} // namespace orvo::delta
