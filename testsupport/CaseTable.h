// Case tables: a file of named texts, each case starting with a line "#### <name>".
#pragma once

#include "testsupport/TestData.h"

#include <map>
#include <string>

namespace orvo::testsupport {

/// The cases of the text: each one's text runs, line feeds included, to the next "#### " line or the end.
/// Throws std::runtime_error for a name listed twice.
std::map<std::string, std::string> parseCaseTable(const std::string& text);

#ifdef ORVO_TEST_DATA_DIR
/// parseCaseTable of a file of the suite's data folder.
inline std::map<std::string, std::string> readCaseTable(const std::string& name)
{
    return parseCaseTable(readTestFileIn(ORVO_TEST_DATA_DIR, name));
}
#endif

} // namespace orvo::testsupport
