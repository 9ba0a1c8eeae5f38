/*
 * Copies the presentation choices between a plain struct and the application settings, field by
 * field in both directions. A field added to the struct needs a line in both functions, or it
 * keeps its default on reading and is dropped on writing.
 */
#include "compare_ui/PresentationChoices.h"

#include "app/TApplicationSettings.h"

namespace orvo {

// The struct's defaults do not survive here, as all six fields are overwritten.
PresentationChoices readPresentationChoices(const TApplicationSettings& settings)
{
    PresentationChoices choices;
    choices.showEquivalentObjects = settings.getShowEquivalentObjects();
    choices.showExtraObjects = settings.getShowExtraObjects();
    choices.showAbsentObjects = settings.getShowAbsentObjects();
    choices.showChangedObjects = settings.getShowChangedObjects();
    choices.showEquivalentProperties = settings.getShowEquivalentProperties();
    choices.groupBy = settings.getDeltaGroupBy();
    return choices;
}

void writePresentationChoices(TApplicationSettings& settings, const PresentationChoices& choices)
{
    settings.setShowEquivalentObjects(choices.showEquivalentObjects);
    settings.setShowExtraObjects(choices.showExtraObjects);
    settings.setShowAbsentObjects(choices.showAbsentObjects);
    settings.setShowChangedObjects(choices.showChangedObjects);
    settings.setShowEquivalentProperties(choices.showEquivalentProperties);
    settings.setDeltaGroupBy(choices.groupBy);
}

} // namespace orvo
