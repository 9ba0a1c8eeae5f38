// The generator for plain SQL-92.
#pragma once

#include "ddl/DdlGen_Base.h"

namespace orvo::schema {

class DdlGen_SQL92 : public DdlGen_Base {
public:
    DdlGen_SQL92(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_SQL92(const DdlGen_SQL92& other);
    ~DdlGen_SQL92() override;

    DdlGenerator* clone() const override;
    /// "SQL92".
    std::wstring getServerName() const override;
    /// Not empty, an upper-case letter first, then upper-case letters, digits or "_"; not an SQL-92
    /// reserved word.
    bool isPlainIdentifier(const sql::Identifier& name) const override;
};

/// A new DdlGen_SQL92; the version text is not used.
DdlGenerator* createSql92Generator(const DdlOptions& options, const std::wstring& version, const IdentMap* schemaMap);

} // namespace orvo::schema
