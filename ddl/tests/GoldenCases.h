// Case tables of expected DDL: one golden file per group of writers, one named text per case.
#pragma once

#include "testsupport/CaseTable.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace orvo::schema {

class DdlGenerator;

namespace golden {

/// One case: the generator it runs on, with current schema SCOTT and the defaults otherwise.
struct DdlCase {
    std::string name;
    /// "ORACLE" with a version text, "SQL92" or "MySQL".
    const wchar_t* serverType;
    const wchar_t* version;
    int identifierStyle;
    int keywordStyle;
    std::function<void(DdlGenerator&, std::wostream&)> write;
};

using testsupport::readCaseTable;

/// Runs every case and expects its output, as UTF-8, to equal the case of that name in the file, and
/// the file to hold no case that is not run.
void expectCaseTable(const std::string& name, const std::vector<DdlCase>& cases);

} // namespace golden
} // namespace orvo::schema
