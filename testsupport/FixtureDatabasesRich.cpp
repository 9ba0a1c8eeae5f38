#include "testsupport/FixtureDatabasesRich.h"

#include "dbi/Connection.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureDatabasesConstraints.h"
#include "testsupport/FixtureDatabasesIndexPartitions.h"
#include "testsupport/FixtureDatabasesIndexes.h"
#include "testsupport/FixtureDatabasesTriggers.h"

#include <map>

namespace orvo::testsupport {

namespace {

void buildPlainIndexPartitions(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    buildIndexPartitionFixture(file, profile, IndexPartitionVariant::Plain);
}

std::string databaseName(const RichFixturePart& part, int serverType)
{
    return part.name + std::to_string(serverType);
}

/// Only the profile asked for is written: a process of the matrix captures one profile.
const std::filesystem::path& richHome(int serverType)
{
    static std::map<int, std::filesystem::path> homes;
    auto home = homes.find(serverType);
    if (home == homes.end()) {
        const std::filesystem::path path = DictionaryFixture::home() / ("rich" + std::to_string(serverType));
        std::filesystem::create_directories(path);
        const oraemu::ServerProfile& profile = oraemu::ServerProfile::forServerType(serverType);
        for (const RichFixturePart& part : richFixtureParts()) {
            if (serverType >= part.from)
                part.build(path / (databaseName(part, serverType) + ".db"), profile);
        }
        home = homes.emplace(serverType, path).first;
    }
    return home->second;
}

} // namespace

const std::vector<RichFixturePart>& richFixtureParts()
{
    static const std::vector<RichFixturePart> parts = {
        {"indexes", &buildIndexFixture, 5, L"pw"},
        {"constraints", &buildConstraintFixture, oraemu::ServerProfile::kFirstServerType, L"pw"},
        {"keySearch", &buildKeySearchFixture, oraemu::ServerProfile::kFirstServerType, L"pw"},
        {"triggerGrants", &buildTriggerGrantFixture, 5, L"hr"},
        {"indexPartitions", &buildPlainIndexPartitions, 6, L"pw"},
    };
    return parts;
}

ConnectionPtr connectRichFixture(dbi::Oracle7Driver& driver, const RichFixturePart& part, int serverType,
                                 const std::wstring& user, const std::wstring& password)
{
    EmulatorHooks::get().setHome(richHome(serverType).c_str());
    const std::string database = databaseName(part, serverType);
    return ConnectionPtr(driver.connect(std::wstring(database.begin(), database.end()), user, password),
                         [](dbi::Connection* connection) { connection->close(); });
}

} // namespace orvo::testsupport
