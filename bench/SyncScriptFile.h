// The analysis and the script file of the synchronisation script benchmark, shared with the instruction counts.
#pragma once

#include "sync/DbBrenix.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace orvo::bench {

struct ComparedPair;

/// The chained model pair of `tables` tables compared, built once per size.
const ComparedPair& syncScriptPair(int tables);

/// A fresh analysis of the delta with the Oracle 9.2 generator; a script can be written once per analysis.
std::unique_ptr<delta::DbBrenix> syncAnalysis(const ComparedPair& slot, std::wostream& log);

delta::SyncScriptOptions syncScriptOptions();

/// The script of the analysis into a UTF-8 file with CR LF line ends.
void writeSyncScriptFile(const std::string& file, delta::DbBrenix& object);

} // namespace orvo::bench
