// Common base of stored functions and stored procedures.
#pragma once

#include "schema/StoredProgram.h"

namespace orvo::schema {

class StoredProc : public StoredProgram {
public:
    ~StoredProc() override;

protected:
    StoredProc() = default;
    StoredProc(const StoredProc& other) = default;
};

} // namespace orvo::schema
