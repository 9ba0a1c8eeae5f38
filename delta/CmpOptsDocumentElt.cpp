/*
 * Owns the options read: setCompareOptions takes over the pointer, and releaseCompareOptions moves
 * it out, so a second call returns null.
 */
#include "delta/CmpOptsDocumentElt.h"

#include "delta/CompareOptions.h"

namespace orvo::delta {

CompareOptsParentElt::~CompareOptsParentElt() = default;

CmpOptsDocumentElt::CmpOptsDocumentElt() = default;

CmpOptsDocumentElt::~CmpOptsDocumentElt() = default;

void CmpOptsDocumentElt::setCompareOptions(CompareOptions* options)
{
    options_.reset(options);
}

std::unique_ptr<CompareOptions> CmpOptsDocumentElt::releaseCompareOptions() noexcept
{
    return std::move(options_);
}

} // namespace orvo::delta
