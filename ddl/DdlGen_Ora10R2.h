// The generator for Oracle 10g Release 2.
#pragma once

#include "ddl/DdlGen_Ora10g.h"

namespace orvo::schema {

class DdlGen_Ora10R2 : public DdlGen_Ora10g {
public:
    DdlGen_Ora10R2(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora10R2(const DdlGen_Ora10R2& other);
    ~DdlGen_Ora10R2() override;

    DdlGenerator* clone() const override;
    /// "Oracle 10R2 (10.2)".
    std::wstring getServerName() const override;

    /// PRESERVE TABLE, which this release brings; a prebuilt table stays with the plain drop.
    void writeDropMatViewKeepingTable(std::wostream& out, const MatView& matView) override;
};

} // namespace orvo::schema
