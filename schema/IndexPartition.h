// One partition of a partitioned index, owning its subpartitions.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "foundation/sql/Identifier.h"
#include "schema/SegmentAttributes.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo::schema {

// A declaration is enough for the unique_ptr members of the vector, as long as the constructors
// and destructor are defined where the type is complete.
class IndexSubpartition;

// Values are stored as given and never derived from one another: after addIndexSubpartition() the
// partition still reports composite as false until setComposite() is called.
class IndexPartition {
public:
    /// Partition status codes.
    static constexpr int kStatusNotApplicable = 0;
    static constexpr int kStatusUsable = 1;
    static constexpr int kStatusInProgress = 2;
    static constexpr int kStatusUnusable = 3;

    IndexPartition();
    /// Deep: every subpartition cloned.
    IndexPartition(const IndexPartition& other);
    // No move operations are declared either, so std::move() on a partition ends in the deep copy
    // constructor.
    IndexPartition& operator=(const IndexPartition&) = delete;
    ~IndexPartition();

    std::unique_ptr<IndexPartition> clone() const;

    /// Appended; ownership passes.
    void addIndexSubpartition(IndexSubpartition* subpartition);
    unsigned getSubpartitionCount() const { return static_cast<unsigned>(subpartitions_.size()); }
    /// The subpartition at the 1-based position; std::range_error for 0 or beyond the count.
    IndexSubpartition* getIndexSubpartition(unsigned pos);
    // Passes constness on to the subpartition, which unique_ptr::get() would not do by itself.
    const IndexSubpartition* getIndexSubpartition(unsigned pos) const;

    void setName(const sql::Identifier& name) { name_ = name; }
    const sql::Identifier& getName() const { return name_; }
    /// True for a system-generated name.
    void setGenerated(bool generated) { generated_ = generated; }
    bool isGenerated() const { return generated_; }
    // Any code is accepted; one outside the four constants shows up only as UNKNOWN in
    // getStatusText().
    void setStatus(int status) { status_ = status; }
    int getStatus() const { return status_; }
    /// "NOT APPLICABLE", "USABLE", "IN PROGRESS", "UNUSABLE"; "UNKNOWN" for another code.
    const wchar_t* getStatusText() const;
    /// The partition bound text.
    void setHighValue(const std::wstring& highValue) { highValue_ = highValue; }
    const std::wstring& getHighValue() const { return highValue_; }
    void setComposite(const bdt::Boolean& composite) { composite_ = composite; }
    // bdt::Boolean has a null state besides true and false, so callers should test isNull() where
    // unknown matters.
    const bdt::Boolean& getComposite() const { return composite_; }
    void setCompression(const bdt::Boolean& compression) { compression_ = compression; }
    const bdt::Boolean& getCompression() const { return compression_; }
    void setParameters(const std::wstring& parameters) { parameters_ = parameters; }
    const std::wstring& getParameters() const { return parameters_; }
    void setLogging(const bdt::Boolean& logging) { logging_ = logging; }
    const bdt::Boolean& getLogging() const { return logging_; }
    // Replaces the whole set of attributes, while the non-const getter below allows changing them
    // in place.
    void setSegmentAttributes(const SegmentAttributes& attributes) { segmentAttributes_ = attributes; }
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }

private:
    // Order matters: the entry at index 0 is position 1 to callers. Entries may be null.
    std::vector<std::unique_ptr<IndexSubpartition>> subpartitions_;
    sql::Identifier name_;
    bool generated_ = false;
    // With this start value isUnusable() gives false until a status is set.
    int status_ = kStatusNotApplicable;
    std::wstring highValue_;
    // Starts as a known false, unlike compression_ and logging_, which take the default state of
    // bdt::Boolean.
    bdt::Boolean composite_{false};
    bdt::Boolean compression_;
    std::wstring parameters_;
    bdt::Boolean logging_;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
