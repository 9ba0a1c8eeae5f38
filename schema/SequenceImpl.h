// The data of a sequence.
#pragma once

#include "dbi/Number.h"
#include "schema/ObjGrants.h"
#include "schema/Sequence.h"

namespace orvo::schema {

// Stores the values behind the Sequence interface in plain fields, with setters that keep what
// they are given, except that setIncrement turns null into 1. Number getters return references to
// the fields, so a reference held by a caller shows later changes and ends with the object. No
// setter checks one value against another, for example a minimum against a maximum.
class SequenceImpl : public Sequence {
public:
    SequenceImpl();
    /// The copy's grants name the copy and share the source's list.
    SequenceImpl(const SequenceImpl& other);
    ~SequenceImpl() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<Sequence> clone() const override;

    void setMinValue(const dbi::Number& value) override { minValue_ = value; }
    void setMaxValue(const dbi::Number& value) override { maxValue_ = value; }
    void setIncrement(const dbi::Number& value) override;
    void setStartWith(const dbi::Number& value) override { startWith_ = value; }
    void setLastNumber(const dbi::Number& value) override { lastNumber_ = value; }
    void setCycle(bool cycle) override { cycle_ = cycle; }
    void setOrder(bool order) override { order_ = order; }
    void setCacheSize(int size) override { cacheSize_ = size; }
    ObjGrants& getGrants() override { return grants_; }
    const dbi::Number& getMinValue() const override { return minValue_; }
    const dbi::Number& getMaxValue() const override { return maxValue_; }
    const dbi::Number& getIncrement() const override { return increment_; }
    const dbi::Number& getStartWith() const override { return startWith_; }
    const dbi::Number& getLastNumber() const override { return lastNumber_; }
    bool isCycle() const override { return cycle_; }
    bool isOrder() const override { return order_; }
    int getCacheSize() const override { return cacheSize_; }
    const ObjGrants& getGrants() const override { return grants_; }

private:
    dbi::Number minValue_;
    dbi::Number maxValue_;
    // Non-null throughout: the constructor starts it at 1, and setIncrement replaces null by 1.
    dbi::Number increment_;
    dbi::Number startWith_;
    dbi::Number lastNumber_;
    bool cycle_ = false;
    bool order_ = false;
    int cacheSize_ = 0;
    // Constructed from this, which is why the copy constructor is written by hand; a field added
    // to this class must be added to its initializer list too, or copies lose the value.
    ObjGrants grants_;
};

} // namespace orvo::schema
