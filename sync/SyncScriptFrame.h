// The frame of a synchronisation script: comments, SQL*Plus SET, WHENEVER and CONNECT lines, and the helpers
// its sections share (temporary names, table attributes, revokes). Every writer leaves the stream's state as
// it found it.
#pragma once

#include "foundation/sql/Identifier.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::schema {
class Database;
class DdlGenerator;
class Priv;
class Table;
} // namespace orvo::schema

namespace orvo::delta {

class ConstraintNameIndex;
class ObjGrantsDelta;

/// The text with every "*/" broken as "* /" and every control character turned into a blank, so that it
/// cannot end a comment or a line.
std::wstring commentText(std::wstring_view text);

/// "/* text */" and a line break, the text through commentText without its trailing line feeds. A length
/// of 0 stands for the whole text; a null text writes nothing.
void writeSectionBanner(std::wostream& out, const wchar_t* text, std::size_t length = 0);
/// The banner "WARNING: Use of non-portable generated name." when the counter is not null, which then
/// grows by one.
void warnGeneratedName(std::wostream& out, int* counter);
/// The text as it stands between two comment lines of 80 characters.
void writeBoxedComment(std::wostream& out, const std::wstring& text);
/// The first and the last line of writeBoxedComment, for a text written between them as it is made.
void writeBoxedCommentHead(std::wostream& out);
void writeBoxedCommentTail(std::wostream& out);

void writeSet(std::wostream& out, const wchar_t* name, const wchar_t* value);
void writeSetOnOff(std::wostream& out, const wchar_t* name, bool on);
/// Writes the WHENEVER SQLERROR line when forced or when the mode differs from the state, which then
/// holds the mode.
void writeWheneverSqlError(std::wostream& out, bool& state, bool exitOnError, bool force);

/// The CONNECT block: "SET define ON", the CONNECT line with the password and connect identifier as
/// substitution variables (and the user too when substituteUser), "SET define OFF" and an empty line.
/// Throws std::invalid_argument, naming the user, for a name that SQL*Plus would not take as it stands.
void writeConnect(std::wostream& out, const sql::Identifier& user, bool substituteUser);
/// The CONNECT block for the schema when it differs from the generator's current schema, which then
/// holds it. PUBLIC connects as the substituted DBA_USER; owner modes 3 and 4 substitute the user.
void connectToSchema(std::wostream& out, const sql::Identifier& schema, schema::DdlGenerator& generator);
/// The CONNECT block of connectToSchema without the change test; the context is the DdlGenerator, and a
/// null context writes nothing. A schema-switch callback of the DDL passes.
void connectCallback(std::wostream& out, const sql::Identifier& schema, void* generator);

/// True for a column of the cluster key of a clustered table.
bool isClusterKeyColumn(const schema::Table& table, const sql::Identifier& columnName);
/// The logging flag of a heap table or of an index-organised table's key index; false otherwise.
bool isTableLogging(const schema::Table& table);

// Temporary names: the name cut to leave room for "$" and the counter, which grows before each attempt,
// until no object of the owner holds it. A maxLength of 0 keeps the whole name.
/// Free among the objects and clusters of the schema.
sql::Identifier makeTemporaryObjectName(const schema::Database& database, const sql::Identifier& schema,
                                        const sql::Identifier& name, unsigned& counter, int maxLength);
/// Free among the constraints of the schema.
sql::Identifier makeTemporaryConstraintName(const ConstraintNameIndex& constraints, const sql::Identifier& schema,
                                            const sql::Identifier& name, unsigned& counter, int maxLength);
/// Free among the indexes of the schema.
sql::Identifier makeTemporaryIndexName(const schema::Database& database, const sql::Identifier& schema,
                                       const sql::Identifier& name, unsigned& counter, int maxLength);

/// Appends the working-only grants, then each working grant whose grant option is to be taken away.
void collectPrivilegesToRevoke(std::vector<const schema::Priv*>& list, const ObjGrantsDelta& grants);
/// Appends each grant of others unless the list holds one of the same grantee, grantor and privilege.
void appendMissingPrivileges(std::vector<const schema::Priv*>& list, const std::vector<const schema::Priv*>& others);
/// Clears the generator's schema mapping (it stays cleared), then for each grant the CONNECT of its grantor
/// and its REVOKE.
void writeRevokes(std::wostream& out, schema::DdlGenerator& generator,
                  const std::vector<const schema::Priv*>& privileges);

} // namespace orvo::delta
