/*
 * Answers the compare wizard's questions from its page, its finishable flag and the compare
 * options: button states, help topic, and whether any kind of object is selected. Separately it
 * relays a comparison's progress to a bar. The page and option functions keep no state; the
 * progress callback keeps its own in the context its caller passes with every call.
 */
#include "compare_ui/CompareWizardRules.h"

#include "delta/CompareOptions.h"
#include "foundation/HelpContexts.h"

namespace orvo {

WizardButtons compareWizardButtons(ComparePage page, bool finishable)
{
    switch (page) {
    case ComparePage::Options:
        return {false, true, finishable};
    case ComparePage::MapSchema:
        return {true, finishable, finishable};
    case ComparePage::ObjectRenames:
        return {true, false, finishable};
    }
    return {};
}

bool selectsAnyKind(const delta::CompareOptions& o)
{
    // The kinds the comparison visits, by the options it reads for each.
    return o.getDirectoryInclude() || o.getLibraryInclude() || o.getDbLinkPublic() || o.getDbLinkPrivate() ||
           o.getSynonymPublic() || o.getSynonymPrivate() || o.getSequenceInclude() || o.getTableInclude() ||
           o.getViewInclude() || o.getMatViewInclude() || o.getProcedureInclude() || o.getPackageInclude() ||
           o.getUdtInclude() || o.getTriggerSchemaTriggers() || o.getTriggerDatabaseTriggers();
}

HelpContext compareWizardHelpContext(ComparePage page)
{
    switch (page) {
    case ComparePage::Options:
        return kHelpCompareOptions;
    case ComparePage::MapSchema:
        return kHelpCompareMapSchemas;
    case ComparePage::ObjectRenames:
        return kHelpCompareRenames;
    }
    return kHelpCompareWizard;
}

bool CompareProgress(void* context, unsigned percent)
{
    auto* progress = static_cast<CompareProgressContext*>(context);
    // `last` starts at 0, so a first report of 0 moves nothing: reports of 0, 0, 1, 1, 2 call
    // setPosition with 1 and 2. A null context is ignored.
    if (progress != nullptr && percent != progress->last) {
        if (progress->setPosition)
            progress->setPosition(static_cast<int>(percent));
        progress->last = percent;
    }
    return true;
}

} // namespace orvo
