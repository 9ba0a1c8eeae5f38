// The formatting floor of the DDL script: a plain writer of the script's bytes for the generated model, its
// identifiers and keywords appended to a fixed buffer that is written to the file whenever it fills.
#pragma once

#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo::bench {

/// The same bytes as writeDdlScriptFile with no ownership template, for a model of buildGeneratedModel.
/// `header` is the script's text up to its first statement, which holds the time it was written.
void writeDdlScriptFloor(const std::string& file, const schema::Database& model, const std::string& header);

/// The same bytes by a plain writer of a general model: each name through the reserved-word check (quoted when
/// it needs quotes), each column's type and the name width from the model.
void writeDdlScriptGeneralFloor(const std::string& file, const schema::Database& model, const std::string& header);

/// The bytes of `script` up to its first CREATE TABLE.
std::string ddlScriptHeader(const std::string& script);

} // namespace orvo::bench
