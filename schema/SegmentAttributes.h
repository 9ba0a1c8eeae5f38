// Block attributes, storage and tablespace of a segment in one shared copy-on-write value.
#pragma once

#include "foundation/sql/Identifier.h"
#include "schema/BlockAttributes.h"
#include "schema/Storage.h"

#include <atomic>
#include <cstdint>

namespace orvo::schema {

class SegmentAttributes {
public:
    /// The shared value; never changed while shared.
    struct SegAttrValue {
        std::atomic<std::uint32_t> refCount{1};
        BlockAttributes blockAttributes;
        Storage storage;
        sql::Identifier tablespace;

        SegAttrValue() = default;
        /// A copy of the attributes with count 1.
        SegAttrValue(const SegAttrValue& other);
        SegAttrValue& operator=(const SegAttrValue&) = delete;
    };

    /// Shares the one default value (nothing specified).
    SegmentAttributes();
    SegmentAttributes(const SegmentAttributes& other) noexcept;
    SegmentAttributes& operator=(const SegmentAttributes& other) noexcept;
    ~SegmentAttributes();

    const BlockAttributes& getBlockAttributes() const { return value_->blockAttributes; }
    const Storage& getStorage() const { return value_->storage; }
    /// Empty when not specified.
    const sql::Identifier& getTablespace() const { return value_->tablespace; }

    // Each writer first gives this handle a value of its own when the value is shared.
    void setBlockAttributes(const BlockAttributes& attributes);
    void setStorage(const Storage& storage);
    void setTablespace(const sql::Identifier& tablespace);

    /// True when both share one value.
    bool sharesWith(const SegmentAttributes& other) const { return value_ == other.value_; }

private:
    void makePrivate();
    static void release(SegAttrValue* value) noexcept;

    SegAttrValue* value_;
};

} // namespace orvo::schema
