#include "testsupport/FixtureDatabasesRich.h"

#include "dbi/Connection.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureDatabasesConstraints.h"
#include "testsupport/FixtureDatabasesIndexPartitions.h"
#include "testsupport/FixtureDatabasesIndexes.h"
#include "testsupport/FixtureDatabasesTriggers.h"

#include <set>

#include <unistd.h>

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

/// Removes the folder of the databases when the process ends.
struct Folder {
    std::filesystem::path path;
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::filesystem::path& richFixtureHome(int serverType)
{
    static const Folder folder{[] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("orvo-rich-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }()};
    static std::set<int> built;
    if (built.insert(serverType).second) {
        const oraemu::ServerProfile& profile = oraemu::ServerProfile::forServerType(serverType);
        for (const RichFixturePart& part : richFixtureParts()) {
            if (serverType >= part.from)
                part.build(folder.path / (databaseName(part, serverType) + ".db"), profile);
        }
    }
    return folder.path;
}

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
    EmulatorHooks::get().setHome(richFixtureHome(serverType).c_str());
    const std::string database = databaseName(part, serverType);
    return ConnectionPtr(driver.connect(std::wstring(database.begin(), database.end()), user, password),
                         [](dbi::Connection* connection) { connection->close(); });
}

} // namespace orvo::testsupport
