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

std::map<std::string, std::string> readCaseTable(const std::string& name)
{
    const std::string text = testsupport::readTestFile(name);

    static const std::string kMarker = "#### ";
    std::map<std::string, std::string> cases;
    std::size_t pos = text.compare(0, kMarker.size(), kMarker) == 0 ? 0 : text.find("\n" + kMarker);
    if (pos != 0 && pos != std::string::npos)
        ++pos;
    while (pos != std::string::npos && pos < text.size()) {
        const std::size_t nameEnd = text.find('\n', pos);
        const std::string name = text.substr(pos + kMarker.size(), nameEnd - pos - kMarker.size());
        const std::size_t bodyStart = nameEnd == std::string::npos ? text.size() : nameEnd + 1;
        std::size_t next = text.find("\n" + kMarker, bodyStart - 1);
        if (next != std::string::npos)
            ++next;
        const std::size_t bodyEnd = next == std::string::npos ? text.size() : next;
        if (!cases.emplace(name, text.substr(bodyStart, bodyEnd - bodyStart)).second)
            throw std::runtime_error("case listed twice: " + name);
        pos = next;
    }
    return cases;
}

void expectCaseTable(const std::string& name, const std::vector<DdlCase>& cases)
{
    const std::map<std::string, std::string> expected = readCaseTable(name);
    std::set<std::string> run;
    for (const DdlCase& c : cases) {
        SCOPED_TRACE(c.name);
        run.insert(c.name);
        const auto found = expected.find(c.name);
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
