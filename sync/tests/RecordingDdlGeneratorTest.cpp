/*
 * Checks a DDL generator that writes tokens in place of statements, and the answers it gives about
 * what a server can do. Each token case is a lambda that gets a generator, a table from a fresh
 * model and a stream; its name is also the key of its golden text in recording_tokens.txt. The
 * capability tests walk the member pointers from RecordingDdlGenerator::capabilities() and compare
 * the answers with those of the factory's generator, or with those of a copy taken before a
 * change. The last test changes settings and reads them back.
 */
#include "testsupport/RecordingDdlGenerator.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/CheckConstraint.h"
#include "schema/NumericDataType.h"
#include "schema/Table.h"
#include "testsupport/CaseTable.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

using namespace orvo;
using sql::Identifier;
using testsupport::RecordingDdlGenerator;

// The name must suit Google Test as a suffix and have an entry in the golden file, so a new case
// needs both.
struct TokenCase {
    std::string name;
    std::function<void(RecordingDdlGenerator&, schema::Table&, std::wostream&)> write;
};

// Google Test finds this overload through the argument's namespace and uses it in failure
// messages; without it the parameter would be printed as raw bytes.
void PrintTo(const TokenCase& c, std::ostream* out)
{
    *out << c.name;
}

class TokenLineTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenLineTest, writesTheGoldenText)
{
    testsupport::ModelBuilder model;
    schema::Table& table = model.table(Identifier(L"S"), Identifier(L"T"), {L"ID", L"V"});
    // The case checkConstraintAndState takes the front of the table's check constraints, so the
    // table needs this one even though the other cases ignore it.
    model.check(table, Identifier(L"CK"), L"V > 0");
    RecordingDdlGenerator generator(L"ORACLE", L"9.2.0.8");
    // The generator gets a pointer to the map, and a static map outlives each generator made here.
    // Its one entry leads from S to W and is set for all token cases; owner X in
    // defaultTextEscaped has no entry.
    static const IdentMap map = {{Identifier(L"S"), Identifier(L"W")}};
    generator.setIdentMap(&map);
    std::wostringstream out;
    GetParam().write(generator, table, out);
    const auto expected = testsupport::readCaseTable("recording_tokens.txt");
    const auto found = expected.find(GetParam().name);
    // Stops the test here, because the next line reads through the iterator.
    ASSERT_NE(found, expected.end());
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), found->second);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, TokenLineTest,
    ::testing::Values(TokenCase{"dropTableByObject",
                                [](auto& g, auto& t, auto& out) { g.writeDropTable(out, t, true); }},
                      TokenCase{"alterIndexMaskInHex",
                                [](auto& g, auto& t, auto& out) {
                                    static_cast<void>(t);
                                    // The index comes from a model of its own, which lives until
                                    // the lambda returns, so the statement has to be written in
                                    // here.
                                    testsupport::ModelBuilder other;
                                    auto& index = other.index(other.table(Identifier(L"S"), Identifier(L"E"), {L"ID"}),
                                                              Identifier(L"EMP_IX"), {L"ID"});
                                    // 0x10004 is 65540 in decimal, so a mask written in the wrong
                                    // base could not match the golden text.
                                    g.writeAlterIndex(out, Identifier(L"S"), Identifier(L"EMP_IX"), index, 0x10004);
                                }},
                      TokenCase{"renameColumnOwnerThroughTheMap",
                                [](auto& g, auto&, auto& out) {
                                    g.writeRenameColumn(out, Identifier(L"S"), Identifier(L"T"), Identifier(L"A"),
                                                        Identifier(L"B"));
                                }},
                      TokenCase{"defaultTextEscaped",
                                [](auto& g, auto&, auto& out) {
                                    // The text is 'a"b' followed by a line feed, a tab and a
                                    // backslash. An unescaped line feed would split the token, and
                                    // withoutTokenLines relies on one line for each token.
                                    g.writeAlterColumnDefault(out, Identifier(L"X"), Identifier(L"T"), Identifier(L"C"),
                                                              L"'a\"b'\n\t\\");
                                }},
                      TokenCase{"checkConstraintAndState",
                                [](auto& g, auto& t, auto& out) {
                                    g.writeAddCheckConstraint(out, *t.getCheckConstraints().front(), 2);
                                }},
                      TokenCase{"nullPointersAsDash",
                                [](auto& g, auto& t, auto& out) {
                                    g.writeCreateTable(out, t, 0x3, 1, nullptr, 0);
                                    g.writeGrantStatement(out, L"SELECT", Identifier(L"S"), Identifier(L"T"),
                                                          Identifier(L"U"), false, nullptr);
                                }},
                      TokenCase{"fragmentsArePlainText",
                                [](auto& g, auto& t, auto& out) {
                                    // The pieces are called in the order in which a caller would
                                    // put a statement together, so the golden text shows how they
                                    // join, with the spaces coming from the keywords themselves.
                                    g.writeKeyword(out, L"ALTER TABLE ");
                                    g.writeQualifiedName(out, Identifier(L"S"), Identifier(L"T"));
                                    g.writeKeyword(out, L" ADD (");
                                    g.writeColumnNameList(out, t.getColumns(), 0, 0, 0);
                                    g.writeKeyword(out, L") ");
                                    g.writeDataType(out, schema::NumericDataType(schema::datatype::kNumber, 10, 2, {}));
                                    g.writeStatementEnd(out);
                                    g.writeBlockEnd(out);
                                }}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

struct ProfileCase {
    std::string name;
    const wchar_t* serverType;
    const wchar_t* version;
};

void PrintTo(const ProfileCase& c, std::ostream* out)
{
    *out << c.name;
}

class CapabilityProfileTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(CapabilityProfileTest, answersAsTheFactorysGenerator)
{
    const RecordingDdlGenerator recording(GetParam().serverType, GetParam().version);
    // Built from the same server type and version as the recording generator, so a difference in
    // an answer can only come from the recording side.
    const std::unique_ptr<schema::DdlGenerator> real(
        schema::DdlGenerator::create(schema::DdlOptions(1, 1), GetParam().serverType, GetParam().version, nullptr));
    for (const RecordingDdlGenerator::Capability capability : RecordingDdlGenerator::capabilities()) {
        // The pointers refer to members of DdlGenerator and so can be called on both objects. The
        // brackets are needed because a call binds tighter than the .* operator.
        EXPECT_EQ((recording.*capability)(), ((*real).*capability)());
    }
    EXPECT_EQ(recording.getMaxIdentifierLength(), real->getMaxIdentifierLength());
    EXPECT_EQ(recording.getServerName(), real->getServerName());
}

INSTANTIATE_TEST_SUITE_P(Profiles, CapabilityProfileTest,
                         ::testing::Values(ProfileCase{"oracle8_0", L"ORACLE", L"8.0.6"},
                                           ProfileCase{"oracle9_2", L"ORACLE", L"9.2.0.8"},
                                           ProfileCase{"sql92", L"SQL92", L""}),
                         [](const ::testing::TestParamInfo<ProfileCase>& info) { return info.param.name; });

TEST(RecordingDdlGeneratorTest, overrideChangesOnlyItsOwnAnswer)
{
    RecordingDdlGenerator recording(L"ORACLE", L"9.2.0.8");
    // This copy is taken before the override and supplies the expected answers; it must not move
    // below setCapability.
    const RecordingDdlGenerator original(recording);
    // The answer has to be true at first, otherwise setting it to false would prove nothing.
    ASSERT_TRUE(recording.canRenameIndex());
    recording.setCapability(&schema::DdlGenerator::canRenameIndex, false);
    for (const RecordingDdlGenerator::Capability capability : RecordingDdlGenerator::capabilities()) {
        const bool expected = capability == &schema::DdlGenerator::canRenameIndex ? false : (original.*capability)();
        EXPECT_EQ((recording.*capability)(), expected);
    }
    // The clone is asked through the base class, which shows that the override travels with it.
    const std::unique_ptr<schema::DdlGenerator> copy(recording.clone());
    EXPECT_FALSE(copy->canRenameIndex());
}

TEST(RecordingDdlGeneratorTest, keepsItsOptions)
{
    RecordingDdlGenerator g(L"ORACLE", L"9.2.0.8");
    EXPECT_EQ(g.getStatementTerminator(), L";\n\n");
    EXPECT_EQ(g.getBlockTerminator(), L"/\n\n");
    // The return value tells whether the schema changed: true for the first call, false when S is
    // already current.
    EXPECT_TRUE(g.setCurrentSchema(Identifier(L"S")));
    EXPECT_FALSE(g.setCurrentSchema(Identifier(L"S")));
    EXPECT_EQ(g.getCurrentSchema(), Identifier(L"S"));
    g.setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::TemplateOtherSchemas);
    g.setSchemaPrefixTemplate(L"&&%OWNER%.");
    // The terminator started with two line feeds, so reading back a single one below proves that
    // the setter took effect.
    g.setStatementTerminator(L";\n");
    std::wostringstream log;
    g.setLogStream(&log);
    EXPECT_EQ(g.getSchemaPrefixMode(), orvo::schema::SchemaPrefixMode::TemplateOtherSchemas);
    EXPECT_EQ(g.getSchemaPrefixTemplate(), L"&&%OWNER%.");
    EXPECT_EQ(g.getStatementTerminator(), L";\n");
    EXPECT_EQ(g.getLogStream(), &log);
}

} // namespace
