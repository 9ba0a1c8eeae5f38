// Prepares two texts for the difference search: common ends set aside, every other line classed.
#pragma once

namespace diff {

class TextLines;
struct LineRules;

class LineClassifier {
public:
    /// With verdictOnly, lines of the common prefix and suffix are not kept in the line tables.
    static void prepare(TextLines& oldLines, TextLines& newLines, const LineRules& rules, bool verdictOnly);
};

} // namespace diff
