// The generated models and the whole-schema DDL script file of the DDL script benchmark, shared with the
// instruction counts.
#pragma once

#include "ddl/DdlTableRun.h"

#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo::bench {

/// The generated model of `tables` tables, built once per size.
const schema::Database& ddlScriptModel(int tables);

/// The script of the model (every kind and statement part but DROP and the physical clauses) into a UTF-8 file
/// with CR LF line ends, with the ownership template (substitution on when it is not empty) and the shares.
void writeDdlScriptFile(const std::string& file, int tables, const std::wstring& ownershipTemplate,
                        const schema::DdlTableShares& shares = schema::defaultDdlTableShares());

} // namespace orvo::bench
