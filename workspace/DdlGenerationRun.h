// The DDL generation wizard and its run, as the schema browser uses them.
#pragma once

#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo {

class DdlGenerationRun {
public:
    virtual ~DdlGenerationRun() = default;
    /// The snapshot file is empty when the model was never saved or loaded.
    virtual bool Generate(schema::Database& database, const std::wstring& snapshotFile) = 0;
};

} // namespace orvo
