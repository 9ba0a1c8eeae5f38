/*
 * Checks which generator DdlGenerator::create() returns for a server type and version text, and
 * how it fails for types it cannot serve. The table-driven test creates a generator per row,
 * compares its server name, then clones it and expects the same name from the copy. The error test
 * goes through createError(), which turns the exception into its message so that the whole text
 * can be compared.
 */
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace orvo::schema {
namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores, as in oracle8_1_7_4 for version 8.1.7.4.
struct FactoryCase {
    const char* name;
    const wchar_t* serverType;
    const wchar_t* version;
    const wchar_t* serverName;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of FactoryCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FactoryCase& c, std::ostream* out)
{
    *out << c.name;
}

class FactoryPicksClass : public testing::TestWithParam<FactoryCase> {};

TEST_P(FactoryPicksClass, byServerTypeAndVersion)
{
    const FactoryCase& c = GetParam();
    std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(DdlOptions(1, 0), c.serverType, c.version, nullptr));
    EXPECT_EQ(generator->getServerName(), c.serverName) << c.version;
    std::unique_ptr<DdlGenerator> copy(generator->clone());
    EXPECT_EQ(copy->getServerName(), c.serverName);
}

INSTANTIATE_TEST_SUITE_P(Versions, FactoryPicksClass,
                         testing::Values(FactoryCase{"oracle4_1", L"ORACLE", L"4.1", L"Oracle 7.3"},
                                         FactoryCase{"oracle7_2_3", L"ORACLE", L"7.2.3", L"Oracle 7.3"},
                                         FactoryCase{"oracle7_3_4", L"ORACLE", L"7.3.4", L"Oracle 7.3"},
                                         FactoryCase{"oracle8_0_6", L"ORACLE", L"8.0.6", L"Oracle 8 (8.0)"},
                                         FactoryCase{"oracle8_1_5", L"ORACLE", L"8.1.5", L"Oracle 8i (8.1)"},
                                         FactoryCase{"oracle8_1_7_4", L"ORACLE", L"8.1.7.4", L"Oracle 8i (8.1)"},
                                         FactoryCase{"oracle9_0_1", L"ORACLE", L"9.0.1", L"Oracle 9i (9.0)"},
                                         FactoryCase{"oracle9_2_0_4", L"ORACLE", L"9.2.0.4", L"Oracle 9iR2 (9.2)"},
                                         FactoryCase{"oracle9_2_0_6", L"ORACLE", L"9.2.0.6", L"Oracle 9iR2 (9.2)"},
                                         FactoryCase{"oracle10_1_0_3", L"ORACLE", L"10.1.0.3", L"Oracle 10 (10.1)"},
                                         FactoryCase{"oracle10_2_0_4", L"ORACLE", L"10.2.0.4", L"Oracle 10R2 (10.2)"},
                                         FactoryCase{"oracle11_1_0_7", L"ORACLE", L"11.1.0.7", L"Oracle 11 (11.1)"},
                                         FactoryCase{"oracle11_2_0_1", L"ORACLE", L"11.2.0.1", L"Oracle 11 R2 (11.2)"},
                                         FactoryCase{"oracle12_1_0_1", L"ORACLE", L"12.1.0.1", L"Oracle 11 R2 (11.2)"},
                                         FactoryCase{"oracleWithoutVersion", L"ORACLE", L"", L"Oracle 11 R2 (11.2)"},
                                         FactoryCase{"oracleNotAVersion", L"ORACLE", L"not a version",
                                                     L"Oracle 11 R2 (11.2)"},
                                         FactoryCase{"mySql5_1", L"MySQL", L"5.1", L"MySQL 3"},
                                         FactoryCase{"sql92", L"SQL92", L"", L"SQL92"}),
                         [](const testing::TestParamInfo<FactoryCase>& info) { return std::string(info.param.name); });

std::string createError(const std::wstring& serverType)
{
    try {
        std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(DdlOptions(1, 0), serverType, L"10.2", nullptr));
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // Reached only when create() succeeded, so the comparison then fails with a readable text.
    return "no error";
}

TEST(FactoryErrors, unknownAndUnsupportedServerTypes)
{
    // Server-type names are compared exactly, case included.
    EXPECT_EQ(createError(L"oracle"), "DdlGenerator::create(): unknown server type: oracle");
    EXPECT_EQ(createError(L""), "DdlGenerator::create(): unknown server type: ");
    EXPECT_EQ(createError(L"UNKNOWN"), "DdlGenerator::create(): unknown server type: UNKNOWN");
    EXPECT_EQ(createError(L"mysql"), "DdlGenerator::create(): unknown server type: mysql");
    // The message is UTF-8: the single wide character ü arrives as the two bytes C3 BC.
    EXPECT_EQ(createError(L"Zürich"), "DdlGenerator::create(): unknown server type: Z\xc3\xbcrich");
    for (const wchar_t* name : {L"SQLServer", L"DB2", L"Sybase", L"Interbase", L"postgreSQL"}) {
        // Copying wide characters one by one into a std::string is enough here because the names
        // are plain ASCII.
        EXPECT_EQ(createError(name), "DdlGenerator::create(): unsupported server type: " +
                                         std::string(name, name + std::char_traits<wchar_t>::length(name)));
    }
}

} // namespace
} // namespace orvo::schema
