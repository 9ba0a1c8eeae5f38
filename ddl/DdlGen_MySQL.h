// MySQL identifier rules: back-quotes and the MySQL reserved words.
#pragma once

#include "ddl/DdlGen_Base.h"

namespace orvo::schema {

class DdlGen_MySQL : public DdlGen_Base {
public:
    /// Quotes identifiers with back-quotes.
    DdlGen_MySQL(const DdlOptions& options, const IdentMap* schemaMap);
    DdlGen_MySQL(const DdlGen_MySQL& other);
    ~DdlGen_MySQL() override;

    /// Not empty, a digit or an upper-case letter first, then digits, upper-case letters, "_" or "$";
    /// not digits only; not a MySQL reserved word.
    bool isPlainIdentifier(const sql::Identifier& name) const override;
};

} // namespace orvo::schema
