// The generator for Oracle 8.0.
#pragma once

#include "ddl/DdlGen_Ora7_3.h"

namespace orvo::schema {

class DdlGen_Ora8_0 : public DdlGen_Ora7_3 {
public:
    DdlGen_Ora8_0(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora8_0(const DdlGen_Ora8_0& other);
    ~DdlGen_Ora8_0() override;

    DdlGenerator* clone() const override;
    /// "Oracle 8 (8.0)".
    std::wstring getServerName() const override;

    // Capabilities that change with this release.
    bool canSetNotNullState() const override;
};

} // namespace orvo::schema
