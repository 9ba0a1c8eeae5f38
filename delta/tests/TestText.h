// Helpers shared by the text comparison tests.
#pragma once

#include "delta/diff/ChangeScript.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"

#include <string>

namespace difftest {

/// The changes as "(old first,deleted,new first,inserted)" in list order, after "prefix=N ".
inline std::string describeChanges(const std::wstring& oldText, const std::wstring& newText, int mask, bool reverse)
{
    diff::TextLines oldLines(oldText);
    diff::TextLines newLines(newText);
    diff::ChangeScript script;
    diff::TextCompare(mask).compare(oldLines, newLines, script, reverse, false);
    std::string out = "prefix=" + std::to_string(oldLines.prefixLines());
    for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link) {
        out += " (" + std::to_string(change->line0) + "," + std::to_string(change->deleted) + "," +
               std::to_string(change->line1) + "," + std::to_string(change->inserted) + ")";
    }
    return out;
}

} // namespace difftest
