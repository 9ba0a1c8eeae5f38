// The organisation of a global temporary table.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "schema/ParallelSpec.h"
#include "schema/TableOrg.h"

namespace orvo::schema {

// Each setting is stored on its own: no setter checks its value or touches another field.
class TableOrgTemp : public TableOrg {
public:
    TableOrgTemp();
    TableOrgTemp(const TableOrgTemp& other);
    ~TableOrgTemp() override;

    // Returns the copy as a base pointer, so a holder of a TableOrg can duplicate it without
    // knowing its kind.
    std::unique_ptr<TableOrg> clone() const override;
    /// "TEMP".
    const wchar_t* getTypeName() const override;

    bool isMonitoring() const { return monitoring_; }
    /// Null when not specified.
    const bdt::Boolean& getCompression() const { return compression_; }
    bool isCached() const { return cached_; }
    const ParallelSpec& getParallel() const { return parallel_; }

    void setMonitoring(bool monitoring) { monitoring_ = monitoring; }
    void setCompression(const bdt::Boolean& compression) { compression_ = compression; }
    void setCached(bool cached) { cached_ = cached; }
    void setParallel(const ParallelSpec& parallel) { parallel_ = parallel; }

private:
    bool monitoring_ = false;
    // Unlike the plain bool flags this has a third state, null, which keeps "not specified" apart
    // from an explicit false.
    bdt::Boolean compression_;
    bool cached_ = false;
    ParallelSpec parallel_;
};

} // namespace orvo::schema
