/*
 * Runs a table of DDL cases against a golden file, matching them by name in both directions. Each
 * case gets a fresh generator, so settings changed by one case's writer cannot reach the next.
 */
#include "GoldenCases.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/sql/Identifier.h"
#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>

namespace orvo::schema::golden {

void expectCaseTable(const std::string& name, const std::vector<DdlCase>& cases)
{
    const std::map<std::string, std::string> expected = readCaseTable(name);
    std::set<std::string> run;
    for (const DdlCase& c : cases) {
        SCOPED_TRACE(c.name);
        run.insert(c.name);
        const auto found = expected.find(c.name);
        // ASSERT_NE returns from the function, so a case without golden text also skips the
        // remaining cases and the check for golden cases that were not run.
        ASSERT_NE(found, expected.end()) << "no golden text for " << c.name;
        std::unique_ptr<DdlGenerator> generator(
            DdlGenerator::create(DdlOptions(c.identifierStyle, c.keywordStyle), c.serverType, c.version, nullptr));
        generator->setCurrentSchema(sql::Identifier(L"SCOTT"));
        std::wostringstream out;
        c.write(*generator, out);
        EXPECT_EQ(transcode::toUtf8Lenient(out.str()), found->second);
    }
    for (const auto& [name, text] : expected)
        EXPECT_TRUE(run.count(name) == 1) << "golden case not run: " << name;
}

} // namespace orvo::schema::golden
