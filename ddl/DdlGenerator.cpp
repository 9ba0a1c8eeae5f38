// The generator factory: a generator class by server type and version.
#include "ddl/DdlGenerator.h"

#include "ddl/DdlGen_MySQL3.h"
#include "ddl/DdlGen_Ora10R2.h"
#include "ddl/DdlGen_Ora10g.h"
#include "ddl/DdlGen_Ora11R1.h"
#include "ddl/DdlGen_Ora11R2.h"
#include "ddl/DdlGen_Ora7_3.h"
#include "ddl/DdlGen_Ora8_0.h"
#include "ddl/DdlGen_Ora8_1.h"
#include "ddl/DdlGen_Ora9_0.h"
#include "ddl/DdlGen_Ora9iR2.h"
#include "ddl/DdlGen_SQL92.h"
#include "foundation/transcode/Win32Text.h"
#include "schema/OraVersion.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace orvo::schema {

namespace {

// Index 0 is also the answer for a name that is not in the table.
constexpr std::array<std::wstring_view, 9> kServerTypes = {
    L"UNKNOWN", L"ORACLE", L"SQL92", L"MySQL", L"SQLServer", L"DB2", L"Sybase", L"Interbase", L"postgreSQL",
};

// The search is exact: "MySQL" gives 3, "mysql" gives 0. The result is a position in kServerTypes,
// and the switch in DdlGenerator::create() uses these positions as case labels, so the table order
// and the labels must change together.
std::size_t serverTypeIndex(const std::wstring& name)
{
    // Starting at 1 skips the placeholder; the text "UNKNOWN" itself therefore also ends at 0.
    for (std::size_t index = 1; index < kServerTypes.size(); ++index) {
        if (kServerTypes[index] == name)
            return index;
    }
    return 0;
}

DdlGenerator* createOracleGenerator(const DdlOptions& options, const std::wstring& version, const IdentMap* map)
{
    const OraVersion oraVersion(version);
    // A version text that gives no valid OraVersion is answered here, before an ordinal is asked
    // for.
    if (!oraVersion.isValid())
        return new DdlGen_Ora11R2(options, map);
    const int ordinal = oraVersion.getServerType();
    // Open at the top, so an ordinal above 15 gets the newest generator instead of falling to the
    // default below, which picks the oldest.
    if (ordinal >= 15)
        return new DdlGen_Ora11R2(options, map);
    switch (ordinal) {
    case 14:
        return new DdlGen_Ora11R1(options, map);
    case 13:
        return new DdlGen_Ora10R2(options, map);
    case 12:
        return new DdlGen_Ora10g(options, map);
    case 10:
    case 11:
        return new DdlGen_Ora9iR2(options, map);
    case 9:
        return new DdlGen_Ora9_0(options, map);
    case 6:
    case 7:
    case 8:
        return new DdlGen_Ora8_1(options, map);
    case 5:
        return new DdlGen_Ora8_0(options, map);
    // Takes the ordinals below 5, since 5 to 14 have their own cases and 15 upward has already
    // returned.
    default:
        return new DdlGen_Ora7_3(options, map);
    }
}

} // namespace

DdlGenerator::~DdlGenerator() = default;

// The caller owns the returned generator.
DdlGenerator* DdlGenerator::create(const DdlOptions& options, const std::wstring& serverType,
                                   const std::wstring& serverVersion, const IdentMap* schemaMap)
{
    switch (serverTypeIndex(serverType)) {
    case 1:
        return createOracleGenerator(options, serverVersion, schemaMap);
    case 2:
        return createSql92Generator(options, serverVersion, schemaMap);
    case 3:
        return createMySql3Generator(options, serverVersion, schemaMap);
    case 0:
        throw std::runtime_error("DdlGenerator::create(): unknown server type: " +
                                 Win32::WideCharToMultiByte(serverType));
    // Positions 4 to 8 land here, names that the table knows but no case builds: "DB2" is reported
    // as unsupported, "db2" as unknown.
    default:
        throw std::runtime_error("DdlGenerator::create(): unsupported server type: " +
                                 Win32::WideCharToMultiByte(serverType));
    }
}

} // namespace orvo::schema
