// The generator for MySQL 3.
#include "ddl/DdlGen_MySQL3.h"

namespace orvo::schema {

// Completes the MySQL generator for release 3 with a polymorphic copy and a server name; the
// identifier rules are inherited unchanged.
DdlGen_MySQL3::DdlGen_MySQL3(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_MySQL(options, schemaMap) {}

DdlGen_MySQL3::DdlGen_MySQL3(const DdlGen_MySQL3& other) = default;

DdlGen_MySQL3::~DdlGen_MySQL3() = default;

DdlGenerator* DdlGen_MySQL3::clone() const
{
    // The copy comes from new as a raw pointer, and nothing here deletes it.
    return new DdlGen_MySQL3(*this);
}

std::wstring DdlGen_MySQL3::getServerName() const
{
    return L"MySQL 3";
}

DdlGenerator* createMySql3Generator(const DdlOptions& options, const std::wstring&, const IdentMap* schemaMap)
{
    return new DdlGen_MySQL3(options, schemaMap);
}

} // namespace orvo::schema
