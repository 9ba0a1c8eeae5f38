// The shortest edit script between two classed texts, with canonical change boundaries.
#pragma once

namespace diff {

class TextLines;
class ChangeScript;

class DiffSearch {
public:
    /// Marks the changed lines of both prepared texts and puts their changes into the script, the first change
    /// first (or, with reverse, the last first); true when there is a change.
    static bool run(TextLines& oldLines, TextLines& newLines, ChangeScript& script, bool reverse);

private:
    static void discardConfusingLines(TextLines& oldLines, TextLines& newLines);
    static void shiftBoundaries(TextLines& lines, const TextLines& other);
    static void buildScript(const TextLines& oldLines, const TextLines& newLines, ChangeScript& script, bool reverse);
};

} // namespace diff
