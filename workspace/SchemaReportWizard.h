// The schema report wizard as the schema browser uses it.
#pragma once

namespace orvo::schema {
class Database;
}

namespace orvo {

class SchemaReportWizard {
public:
    virtual ~SchemaReportWizard() = default;
    virtual bool Run(schema::Database& database) = 0;
};

} // namespace orvo
