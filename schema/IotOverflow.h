// The overflow segment of an index-organized table.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/SegmentAttributes.h"

#include <memory>

namespace orvo::schema {

class IotOverflow {
public:
    IotOverflow();
    IotOverflow(const IotOverflow& other);
    // Assignment is deleted, so a copy is made only by the copy constructor or clone().
    IotOverflow& operator=(const IotOverflow&) = delete;
    virtual ~IotOverflow();

    // A derived class has to override this; otherwise a clone made through the base holds only the
    // IotOverflow part.
    virtual std::unique_ptr<IotOverflow> clone() const;

    const sql::Identifier& getSegmentName() const { return segmentName_; }
    bool isLogging() const { return logging_; }
    const SegmentAttributes& getSegmentAttributes() const { return segmentAttributes_; }
    // Gives access in place, so changes through the reference alter this object without a call to
    // setSegmentAttributes().
    SegmentAttributes& getSegmentAttributes() { return segmentAttributes_; }

    void setSegmentName(const sql::Identifier& name) { segmentName_ = name; }
    void setLogging(bool logging) { logging_ = logging; }
    void setSegmentAttributes(const SegmentAttributes& attributes) { segmentAttributes_ = attributes; }

private:
    sql::Identifier segmentName_;
    // Logging counts as on until setLogging(false) is called.
    bool logging_ = true;
    SegmentAttributes segmentAttributes_;
};

} // namespace orvo::schema
