// Compiled by the build's refusal checks, never linked: each ORVO_REFUSE_ case must not compile.
#include "compare_ui/SyncArchiveWriter.h"
#include "compare_ui/SyncChoices.h"

using orvo::ArchiveType;
using orvo::SyncMethod;

// Mixes the sync method and archive type with bare numbers or with each other, one branch per
// macro. With no macro defined, the last branch uses both types properly.
bool choiceUse(SyncMethod method, orvo::SyncArchiveRequest& request)
{
#if defined(ORVO_REFUSE_methodComparedToNumber)
    return method == 0;
#elif defined(ORVO_REFUSE_methodAsNumber)
    const int index = method;
    return index != 0;
#elif defined(ORVO_REFUSE_methodComparedToArchiveType)
    return method == orvo::kArchiveTypeExport;
#elif defined(ORVO_REFUSE_archiveTypeComparedToNumber)
    return request.archiveType == 1;
#elif defined(ORVO_REFUSE_archiveTypeGivenNumber)
    request.archiveType = 0;
    return true;
#else
    // Goes from choice to item index and back through the helpers, so no bare number is assigned.
    request.archiveType = orvo::archiveTypeOfItem(orvo::itemIndexOf(orvo::kArchiveTypeExport));
    return method == orvo::kSyncMethodScript && request.archiveType == ArchiveType::Export;
#endif
}
