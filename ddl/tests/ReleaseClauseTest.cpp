// Clauses that a server release brings: each target's generator writes them from their first release on and
// never before.
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/IndexPartition.h"
#include "schema/IndexSubpartition.h"
#include "schema/MatView.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/View.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using schema::DdlGenerator;
using sql::Identifier;

// Runs every clause in a table against every listed Oracle release and checks that its text
// appears exactly when the release is high enough. For each pair the test builds fresh model
// objects and a fresh generator, lets the clause's function write into a string stream, folds the
// text with lowerSpaced and searches it. The target's release number and the clause's first
// release use the same encoding, so one integer comparison gives the expected answer.
struct Target {
    const char* name;
    const wchar_t* version;
    /// Release as major * 10 + minor.
    int release;
};

// The version string and the number are kept by hand and must agree, as in 10.2.0 and 102. The
// numbers sort correctly while minors stay below ten: 92 for 9.2 comes before 101 for 10.1. Names
// become test name suffixes, so they must be unique and free of dots.
const Target kTargets[] = {{"v7_3", L"7.3.4", 73},    {"v8_0", L"8.0.6", 80},    {"v8_1", L"8.1.7", 81},
                           {"v9_0", L"9.0.1", 90},    {"v9_2", L"9.2.0", 92},    {"v10_1", L"10.1.0", 101},
                           {"v10_2", L"10.2.0", 102}, {"v11_1", L"11.1.0", 111}, {"v11_2", L"11.2.0", 112}};

// Members are initialised in declaration order: model must come first because the references are
// obtained from it, and table must precede key, which is built on it.
struct Objects {
    testsupport::ModelBuilder model;
    schema::Table& table = model.table(Identifier(L"S"), Identifier(L"T"), {L"ID"});
    schema::PrimaryKey& key = model.primaryKey(table, Identifier(L"T_PK"), {L"ID"});
    schema::View& view = model.view(Identifier(L"S"), Identifier(L"V"), L"SELECT 1 A FROM DUAL", {L"A"});
    schema::MatView& matView = model.matView(Identifier(L"S"), Identifier(L"MV"), L"SELECT 1 A FROM DUAL", {L"A"});
    schema::IndexPartition partition;
    schema::IndexSubpartition subpartition;
    Objects()
    {
        partition.setName(Identifier(L"P1"));
        subpartition.setName(Identifier(L"P1_S1"));
    }
};

struct Clause {
    const char* name;
    /// The text looked for in the statement, in lower case.
    const wchar_t* text;
    /// The first release whose SQL Reference has it.
    int from;
    std::function<void(DdlGenerator&, std::wostream&, Objects&)> write;
};

// The table is built on the first call and shared by all later ones. An entry from 73 is expected
// on every target, because 73 is the lowest release listed.
const std::vector<Clause>& clauses()
{
    static const std::vector<Clause> table = {
        {"keepIndex", L"keep index", 90,
         [](DdlGenerator& g, std::wostream& out, Objects& o) {
             g.writeDisableKeyConstraint(out, o.key, true, false, true);
         }},
        {"preserveTable", L"preserve table", 102,
         [](DdlGenerator& g, std::wostream& out, Objects& o) { g.writeDropMatViewKeepingTable(out, o.matView); }},
        {"alterViewCompile", L"alter view s.v compile", 73,
         [](DdlGenerator& g, std::wostream& out, Objects& o) { g.writeCompileView(out, o.view); }},
        {"alterMaterializedViewCompile", L"alter materialized view s.mv compile", 81,
         [](DdlGenerator& g, std::wostream& out, Objects& o) { g.writeCompileMatView(out, o.matView); }},
        {"rebuildPartition", L"rebuild partition p1", 80,
         [](DdlGenerator& g, std::wostream& out, Objects& o) {
             g.writeRebuildIndexPartition(out, Identifier(L"S"), Identifier(L"IX"), o.partition);
         }},
        {"rebuildSubpartition", L"rebuild subpartition p1_s1", 81,
         [](DdlGenerator& g, std::wostream& out, Objects& o) {
             g.writeRebuildIndexSubpartition(out, Identifier(L"S"), Identifier(L"IX"), o.subpartition);
         }},
    };
    return table;
}

// Folds a statement so the search does not depend on case, quoting or line layout: a statement
// holding "S"."V", a line feed, two blanks and COMPILE yields s.v compile. Only blanks and line
// feeds are merged; a trailing one stays as a single blank.
std::wstring lowerSpaced(const std::wstring& text)
{
    std::wstring folded;
    for (const wchar_t ch : text) {
        const wchar_t lowered = static_cast<wchar_t>(std::towlower(ch));
        if (lowered == L'"')
            continue;
        const bool blank = lowered == L'\n' || lowered == L' ';
        // The empty test drops leading blanks and must come first, since back() on an empty string
        // is undefined.
        if (blank && (folded.empty() || folded.back() == L' '))
            continue;
        folded += blank ? L' ' : lowered;
    }
    return folded;
}

class ReleaseClauseTest : public ::testing::TestWithParam<Target> {};

TEST_P(ReleaseClauseTest, writesEachClauseFromItsFirstRelease)
{
    const Target& target = GetParam();
    for (const Clause& clause : clauses()) {
        SCOPED_TRACE(clause.name);
        // New objects and a new generator for each clause keep one clause's settings from
        // affecting the next.
        Objects objects;
        const std::unique_ptr<DdlGenerator> generator(
            DdlGenerator::create(schema::DdlOptions(1, 1), L"ORACLE", target.version, nullptr));
        // The objects belong to S, so another current schema makes the generator qualify their
        // names, which searched texts such as s.v and s.mv rely on.
        generator->setCurrentSchema(Identifier(L"OTHER"));
        std::wostringstream out;
        clause.write(*generator, out, objects);
        const std::wstring text = lowerSpaced(out.str());
        // Comparing two booleans catches a clause that is missing and one that comes too early.
        // For preserve table, 10.1 gives 101 >= 102, false, so the text must be absent; 10.2 must
        // have it.
        EXPECT_EQ(text.find(clause.text) != std::wstring::npos, target.release >= clause.from)
            << transcode::toUtf8Lenient(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, ReleaseClauseTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
