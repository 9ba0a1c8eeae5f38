/*
 * Fills the version fields from fixed texts and from the version and build-date macros.
 */
#include "app/VersionInfo.h"

// L## does not expand its operand, so ORVO_WIDEN expands the macro first and then passes the
// literal on.
#define ORVO_WIDEN2(text) L##text
#define ORVO_WIDEN(text) ORVO_WIDEN2(text)

namespace orvo {

VersionInfo::VersionInfo()
    : legalCopyright_(L"Copyright (C) The Orvo developers"),
      productName_(L"Orvo - Oracle Schema Capture, Compare and Synchronization"), internalName_(L"ORVO"),
      productVersion_(ORVO_WIDEN(ORVO_FILE_VERSION)), fileVersion_(ORVO_WIDEN(ORVO_FILE_VERSION)),
      comments_(L"Captures, compares and synchronizes Oracle schemas."), buildDate_(ORVO_WIDEN(ORVO_BUILD_DATE))
{
}

VersionInfo::~VersionInfo() = default;

} // namespace orvo
