// A sequence of the schema model (interface).
#pragma once

#include "schema/SchemaObject.h"

#include <memory>

namespace dbi {
class Number;
}

namespace orvo::schema {

class ObjGrants;

class Sequence : public SchemaObject {
public:
    ~Sequence() override;

    /// A new, empty SequenceImpl.
    static std::unique_ptr<Sequence> create();

    virtual std::unique_ptr<Sequence> clone() const = 0;

    virtual void setMinValue(const dbi::Number& value) = 0;
    virtual void setMaxValue(const dbi::Number& value) = 0;
    /// A null number stores 1.
    virtual void setIncrement(const dbi::Number& value) = 0;
    virtual void setStartWith(const dbi::Number& value) = 0;
    virtual void setLastNumber(const dbi::Number& value) = 0;
    virtual void setCycle(bool cycle) = 0;
    virtual void setOrder(bool order) = 0;
    virtual void setCacheSize(int size) = 0;
    virtual ObjGrants& getGrants() = 0;
    /// Null when not specified.
    virtual const dbi::Number& getMinValue() const = 0;
    /// Null when not specified.
    virtual const dbi::Number& getMaxValue() const = 0;
    /// Never null; 1 by default.
    virtual const dbi::Number& getIncrement() const = 0;
    /// Null when not known.
    virtual const dbi::Number& getStartWith() const = 0;
    /// Null when not known.
    virtual const dbi::Number& getLastNumber() const = 0;
    virtual bool isCycle() const = 0;
    virtual bool isOrder() const = 0;
    virtual int getCacheSize() const = 0;
    virtual const ObjGrants& getGrants() const = 0;

protected:
    Sequence() = default;
    Sequence(const Sequence&) = default;
};

} // namespace orvo::schema
