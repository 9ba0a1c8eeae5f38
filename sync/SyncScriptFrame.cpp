/*
 * Writes the parts of a SQL*Plus synchronisation script that stand around its statements
 * (comments, SET and WHENEVER lines, CONNECT blocks), finds free temporary names, and gathers and
 * writes the privileges to revoke. The functions keep no changing state of their own: the error
 * mode, the name counter and the current schema live in the caller's variables and in the DDL
 * generator, and must be carried from call to call. Every CONNECT goes through writeConnectBlock,
 * and a schema name other than PUBLIC is checked beforehand, so a refused name throws before any
 * of the block is written.
 */
#include "sync/SyncScriptFrame.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "ddl/DdlScripter.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/PrivDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/CharClass.h"
#include "foundation/util/Utf16.h"
#include "schema/ColumnNameList.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/Priv.h"
#include "schema/Table.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "sync/ConstraintNameIndex.h"

#include <iomanip>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace orvo::delta {

std::wstring commentText(std::wstring_view text)
{
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const wchar_t ch = text[pos];
        result += util::isCntrl(ch) ? L' ' : ch;
        if (ch == L'*' && pos + 1 < text.size() && text[pos + 1] == L'/')
            result += L' ';
    }
    return result;
}

void writeSectionBanner(std::wostream& out, const wchar_t* text, std::size_t length)
{
    if (text == nullptr)
        return;
    std::wstring_view body(text);
    if (length != 0 && length < body.size())
        body = body.substr(0, length);
    out << L"/*";
    if (!body.empty()) {
        // Trailing line feeds go before commentText runs, which would otherwise turn them into
        // blanks.
        while (!body.empty() && body.back() == L'\n')
            body.remove_suffix(1);
        out << L' ' << commentText(body) << L' ';
    }
    out << L"*/\n";
}

// A null counter switches off both the warning and the count.
void warnGeneratedName(std::wostream& out, int* counter)
{
    if (counter == nullptr)
        return;
    writeSectionBanner(out, L"WARNING: Use of non-portable generated name.");
    ++*counter;
}

void writeBoxedCommentHead(std::wostream& out)
{
    // The width holds for the next insertion only, but the fill character stays on the stream, so
    // it is put back at the end. The line is 3 + 75 + 2 = 80 columns wide, and the tail's 2 + 76 +
    // 2 matches it.
    const wchar_t fill = out.fill(L'-');
    // SQL*Plus reads "/*" as a comment at command position only with a blank after it.
    out << L"/* " << std::setw(75) << L"" << L"*\\\n";
    out.fill(fill);
}

void writeBoxedCommentTail(std::wostream& out)
{
    const wchar_t fill = out.fill(L'-');
    out << L'\n' << L"\\*" << std::setw(76) << L"" << L"*/\n";
    out.fill(fill);
}

// The text keeps its line feeds, as it does not pass through commentText. It needs none at its
// end, because the tail starts with one.
void writeBoxedComment(std::wostream& out, const std::wstring& text)
{
    writeBoxedCommentHead(out);
    out << text;
    writeBoxedCommentTail(out);
}

void writeSet(std::wostream& out, const wchar_t* name, const wchar_t* value)
{
    out << L"SET " << name << L' ' << value << L'\n';
}

void writeSetOnOff(std::wostream& out, const wchar_t* name, bool on)
{
    writeSet(out, name, on ? L"ON" : L"OFF");
}

// Writes the line only when the mode changes, and records it in state. Force is for when state may
// not match what the script has set: with state and exitOnError both false, nothing is written
// unless force is true.
void writeWheneverSqlError(std::wostream& out, bool& state, bool exitOnError, bool force)
{
    static constexpr std::wstring_view kExit = L"WHENEVER SQLERROR EXIT FAILURE\n\n";
    static constexpr std::wstring_view kContinue = L"WHENEVER SQLERROR CONTINUE\n\n";
    if (force || exitOnError != state) {
        const std::wstring_view line = exitOnError ? kExit : kContinue;
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    state = exitOnError;
}

namespace {

// The name goes as it stands into the CONNECT line and into substitution-variable names, so a "/", "@",
// "&", blank or line feed in a quoted name could change the login or add a command to the session. The rule
// is the DDL script's: SQL*Plus also folds the user name to upper case.
void requireConnectableName(const char* operation, const sql::Identifier& user)
{
    if (!schema::isConnectableSchemaName(user))
        throw std::invalid_argument(std::string(operation) + "(): refused the schema \"" +
                                    transcode::toUtf8Lenient(schema::shownSchemaName(user.toString())) +
                                    "\", whose name SQL*Plus would not take as it stands in a CONNECT line.");
}

// SQL*Plus replaces "&&" variables only while define is ON; it is switched OFF again so that an
// "&" in later statements stays literal. For APP with substituteUser the line is "CONNECT
// &&APP_UID./&&APP_PWD.&&AT_DSN.", each dot ending a variable name. No "@" is written, so the
// value of AT_DSN has to bring its own.
void writeConnectBlock(std::wostream& out, const sql::Identifier& user, bool substituteUser)
{
    out << L"SET define ON\nCONNECT ";
    if (substituteUser)
        out << L"&&" << user << L"_UID.";
    else
        out << user;
    out << L"/&&" << user << L"_PWD.&&AT_DSN.\nSET define OFF\n\n";
}

const sql::Identifier& dbaUser()
{
    static const sql::Identifier name(L"DBA_USER");
    return name;
}

void writeSchemaConnect(std::wostream& out, const sql::Identifier& schema, const schema::DdlGenerator& generator)
{
    if (schema == sql::PUBLIC()) {
        // Objects of PUBLIC are made by an administrator whose user name is asked for too.
        writeConnectBlock(out, dbaUser(), true);
        return;
    }
    const schema::SchemaPrefixMode mode = generator.getSchemaPrefixMode();
    writeConnectBlock(out, schema,
                      mode == schema::SchemaPrefixMode::TemplateOtherSchemas ||
                          mode == schema::SchemaPrefixMode::TemplateAlways);
}

} // namespace

// Does not touch any generator's current schema, so a later connectToSchema still compares with
// the schema set before this call.
void writeConnect(std::wostream& out, const sql::Identifier& user, bool substituteUser)
{
    requireConnectableName("writeConnect", user);
    writeConnectBlock(out, user, substituteUser);
}

void connectToSchema(std::wostream& out, const sql::Identifier& schema, schema::DdlGenerator& generator)
{
    // Most statements stay in the schema of the one before: no CONNECT line, so no name to check.
    if (generator.getCurrentSchema() == schema)
        return;
    // Checked first, so that a refused name leaves the current schema as it was.
    if (schema != sql::PUBLIC())
        requireConnectableName("connectToSchema", schema);
    generator.setCurrentSchema(schema);
    writeSchemaConnect(out, schema, generator);
}

static_assert(std::is_same_v<decltype(&connectCallback), schema::SchemaSwitchCallback>,
              "the DDL passes call connectCallback when they switch schema");

// Unlike connectToSchema, this writes the block without comparing or setting the current schema.
// The void pointer must have been made from a DdlGenerator pointer, since the cast back cannot
// check it; null writes nothing.
void connectCallback(std::wostream& out, const sql::Identifier& schema, void* generator)
{
    if (generator == nullptr)
        return;
    if (schema != sql::PUBLIC())
        requireConnectableName("connectCallback", schema);
    writeSchemaConnect(out, schema, *static_cast<const schema::DdlGenerator*>(generator));
}

bool isClusterKeyColumn(const schema::Table& table, const sql::Identifier& columnName)
{
    if (table.getOrganizationType() != schema::tableorg::kClustered)
        return false;
    // A column ID of 0 means that the name is not among the cluster columns.
    const auto* clustered = dynamic_cast<const schema::TableOrgClustered*>(table.getOrganization());
    return clustered != nullptr && clustered->getClusterColumns().getColumnID(columnName) != 0;
}

bool isTableLogging(const schema::Table& table)
{
    switch (table.getOrganizationType()) {
    case 1: {
        const auto* heap = dynamic_cast<const schema::TableOrgHeap*>(table.getOrganization());
        return heap != nullptr && heap->isLogging();
    }
    case 3: {
        // An index-organized table keeps its rows in its primary key index, so that index's
        // setting answers for the table. Without such an index the answer is false.
        const auto* iot = dynamic_cast<const schema::TableOrgIot*>(table.getOrganization());
        const schema::Index* key = iot != nullptr ? iot->getPrimaryKeyIndex() : nullptr;
        return key != nullptr && key->isLogging();
    }
    default:
        return false;
    }
}

namespace {

// The first `units` UTF-16 code units of the name, one unit shorter where the cut would fall inside a
// surrogate pair, which would leave a lone surrogate that no encoder writes.
std::wstring utf16Prefix(const sql::Identifier& name, std::size_t units)
{
    // Where wchar_t has 32 bits, a supplementary character counts as two units: cutting "A",
    // U+1F600, "B" to 2 units gives "A", because 1 + 2 exceeds 2. Where it has 16 bits, the check
    // after the loop removes the half pair instead.
    std::wstring result;
    std::size_t taken = 0;
    for (const wchar_t ch : name) {
        const std::size_t width = util::isSupplementary(ch) ? 2 : 1;
        if (taken + width > units)
            break;
        result += ch;
        taken += width;
    }
    // A pair held as two separate units.
    if (!result.empty() && util::isHighSurrogate(result.back()) && result.size() < name.size() &&
        util::isLowSurrogate(name.c_str()[result.size()]))
        result.pop_back();
    return result;
}

// Tries name, "$" and the next counter value until isTaken refuses none. The counter moves on at
// every try and is never set back, so names made from one counter differ in their digits even
// though earlier ones are not in the model being searched.
template <typename IsTaken>
sql::Identifier makeTemporaryName(const sql::Identifier& name, unsigned& counter, int maxLength, IsTaken isTaken)
{
    const std::size_t nameUnits = name.length();
    for (;;) {
        ++counter;
        const std::wstring digits = std::to_wstring(counter);
        // With maxLength 30 and counter 12, keep is 30 - 1 - 2 = 27, so a 30-unit name loses 3
        // units and the result has 30 again. With maxLength 0, keep is negative and the name stays
        // whole.
        const long long keep = static_cast<long long>(maxLength) - 1 - static_cast<long long>(digits.size());
        std::wstring candidate = keep < 0 || static_cast<unsigned long long>(keep) > nameUnits
                                     ? name.toString()
                                     : utf16Prefix(name, static_cast<std::size_t>(keep));
        candidate += L'$';
        candidate += digits;
        sql::Identifier result(candidate);
        if (!isTaken(result))
            return result;
    }
}

} // namespace

sql::Identifier makeTemporaryObjectName(const schema::Database& database, const sql::Identifier& schema,
                                        const sql::Identifier& name, unsigned& counter, int maxLength)
{
    // Clusters share the name space of tables, views and the other objects of a schema.
    return makeTemporaryName(name, counter, maxLength, [&](const sql::Identifier& candidate) {
        return database.findObject(schema, candidate) != nullptr || database.findCluster(schema, candidate) != nullptr;
    });
}

sql::Identifier makeTemporaryConstraintName(const ConstraintNameIndex& constraints, const sql::Identifier& schema,
                                            const sql::Identifier& name, unsigned& counter, int maxLength)
{
    return makeTemporaryName(name, counter, maxLength, [&](const sql::Identifier& candidate) {
        return constraints.find(schema, candidate) != nullptr;
    });
}

// Indexes have a name space of their own, so a table of the same name does not rule a candidate
// out.
sql::Identifier makeTemporaryIndexName(const schema::Database& database, const sql::Identifier& schema,
                                       const sql::Identifier& name, unsigned& counter, int maxLength)
{
    return makeTemporaryName(name, counter, maxLength, [&](const sql::Identifier& candidate) {
        return database.findIndex(schema, candidate) != nullptr;
    });
}

// Appends to the list without clearing it. A grant option cannot be revoked alone, so a privilege
// that has to lose it is revoked whole; one that only gains it needs no revoke and is left out.
void collectPrivilegesToRevoke(std::vector<const schema::Priv*>& list, const ObjGrantsDelta& grants)
{
    const auto& absent = grants.getAbsentGrants();
    list.insert(list.end(), absent.begin(), absent.end());
    for (const auto& grantDelta : grants.getGrantDeltas()) {
        const schema::Priv* working = grantDelta->getOldGrant();
        if (grantDelta->getGrantOptionDiffers() && working != nullptr && working->hasGrantOption())
            list.push_back(working);
    }
}

// Keeps the order of both lists and adds an entry repeated in others once. The key holds neither
// the object nor the grant option, so both lists must concern one object, and grants differing
// only in the option count as the same.
void appendMissingPrivileges(std::vector<const schema::Priv*>& list, const std::vector<const schema::Priv*>& others)
{
    using Key = std::tuple<sql::Identifier, sql::Identifier, int>;
    const auto keyOf = [](const schema::Priv& grant) {
        return Key(grant.getGrantee(), grant.getGrantor(), grant.getPrivType());
    };
    std::set<Key> held;
    for (const schema::Priv* grant : list)
        held.insert(keyOf(*grant));
    for (const schema::Priv* grant : others) {
        if (held.insert(keyOf(*grant)).second)
            list.push_back(grant);
    }
}

void writeRevokes(std::wostream& out, schema::DdlGenerator& generator,
                  const std::vector<const schema::Priv*>& privileges)
{
    // The generator's identifier map is not put back afterwards; a caller that needs one must set
    // it again.
    generator.setIdentMap(nullptr);
    for (const schema::Priv* grant : privileges) {
        const sql::Identifier& grantor = grant->getGrantor();
        // Checked here so that one unusable grantor costs a warning in the script, not an
        // exception from connectToSchema that would stop the remaining revokes. PUBLIC passes, as
        // it connects through DBA_USER.
        if (grantor != sql::PUBLIC() && !schema::isConnectableSchemaName(grantor)) {
            writeSectionBanner(out, (L"WARNING: Revoke by \"" + schema::shownSchemaName(grantor.toString()) +
                                     L"\" left out: the grantor's name cannot be written in a CONNECT line.")
                                        .c_str());
            continue;
        }
        // Each revoke runs in the grantor's session; neighbouring entries with the same grantor
        // share one CONNECT.
        connectToSchema(out, grantor, generator);
        generator.writeRevoke(out, *grant);
    }
}

} // namespace orvo::delta
