// The line rules of one text comparison: which differences inside a line do not count.
#pragma once

namespace diff {

struct LineRules {
    bool ignoreCase = false;
    /// White space is skipped wherever it stands.
    bool ignoreAllSpace = false;
    /// Every run of white space counts as one blank; runs at the line's ends do not count.
    bool ignoreSpaceChange = false;
    /// Lines are compared by their SQL normal form; the other rules are then unused.
    bool sql = false;
    /// With sql: comments are left out of the normal form.
    bool sqlIgnoreComments = false;
};

} // namespace diff
