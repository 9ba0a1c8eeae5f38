// The generator for Oracle 10g.
#pragma once

#include "ddl/DdlGen_Ora9iR2.h"

namespace orvo::schema {

class DdlGen_Ora10g : public DdlGen_Ora9iR2 {
public:
    DdlGen_Ora10g(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_Ora10g(const DdlGen_Ora10g& other);
    ~DdlGen_Ora10g() override;

    DdlGenerator* clone() const override;
    /// "Oracle 10 (10.1)".
    std::wstring getServerName() const override;

    /// binary_float and binary_double.
    int writeNumericType(std::wostream& out, const NumericDataType& type) override;
    /// Never writes MAXTRANS.
    bool writeBlockAttributes(std::wostream& out, int indent, const BlockAttributes& attributes,
                              unsigned mask) override;
};

} // namespace orvo::schema
