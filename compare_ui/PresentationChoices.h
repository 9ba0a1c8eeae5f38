// The choices of the presentation dialog as the DeltaView settings hold them.
#pragma once

namespace orvo {

class TApplicationSettings;

struct PresentationChoices {
    bool showEquivalentObjects = false;
    bool showExtraObjects = true;
    bool showAbsentObjects = true;
    bool showChangedObjects = true;
    bool showEquivalentProperties = true;
    int groupBy = 1;
};

PresentationChoices readPresentationChoices(const TApplicationSettings& settings);
void writePresentationChoices(TApplicationSettings& settings, const PresentationChoices& choices);

} // namespace orvo
