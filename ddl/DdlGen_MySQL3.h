// The generator for MySQL 3.
#pragma once

#include "ddl/DdlGen_MySQL.h"

namespace orvo::schema {

class DdlGen_MySQL3 : public DdlGen_MySQL {
public:
    DdlGen_MySQL3(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_MySQL3(const DdlGen_MySQL3& other);
    ~DdlGen_MySQL3() override;

    DdlGenerator* clone() const override;
    /// "MySQL 3".
    std::wstring getServerName() const override;
};

/// A new DdlGen_MySQL3; the version text is not used.
DdlGenerator* createMySql3Generator(const DdlOptions& options, const std::wstring& version, const IdentMap* schemaMap);

} // namespace orvo::schema
