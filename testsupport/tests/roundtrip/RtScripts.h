// What the round-trip tests of the schema RT share: scripts of their data files run as RT, and RT's row counts.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/TestData.h"

#include <map>
#include <string>
#include <vector>

namespace orvo::testsupport::rt {

inline const std::wstring kSchema = L"RT";

/// The statements run as RT, stopping at the first error.
inline std::wstring asRt(const std::wstring& statements)
{
    return L"SET define ON\nCONNECT RT/&&RT_PWD.&&AT_DSN.\nSET define OFF\nWHENEVER SQLERROR EXIT FAILURE\n" +
           statements;
}

/// The data files `folder/<file>.sql`, in order, run as RT.
inline std::wstring scriptOf(const std::string& folder, const std::vector<std::string>& files)
{
    std::wstring statements;
    for (const std::string& file : files)
        statements += transcode::fromUtf8Lenient(readTestFile(folder + "/" + file + ".sql"));
    return asRt(statements);
}

/// The row count of each of RT's tables in the model, by name, as the database counts them.
inline std::map<std::wstring, std::wstring> rowCounts(RoundTripDatabase& database, schema::Database& model)
{
    std::map<std::wstring, std::wstring> counts;
    schema::Schema* owner = model.getSchema(sql::Identifier(kSchema));
    if (owner == nullptr)
        return counts;
    for (const auto& entry : owner->getTables()) {
        const std::wstring name = entry.first.toString();
        counts[name] = database.query(kSchema, L"SELECT COUNT(*) FROM " + name).at(0).at(0);
    }
    return counts;
}

} // namespace orvo::testsupport::rt
