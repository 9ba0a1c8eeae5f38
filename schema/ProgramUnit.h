// A stored program unit held as its source text: function, procedure, specification or body.
#pragma once

#include "schema/SchemaObject.h"

#include <cstddef>
#include <memory>
#include <string>

namespace orvo::schema {

class ProgramUnit : public SchemaObject {
public:
    ~ProgramUnit() override;

    virtual std::unique_ptr<ProgramUnit> clone() const = 0;

    /// A new unit of the class for an object-type code (21, 22, 24, 25, 27, 28); null for any other code.
    static std::unique_ptr<ProgramUnit> create(int objectType);

    /// Stores the text and the wrapped flag and marks the unit as having source.
    void setSource(const std::wstring& source, bool wrapped);
    /// As above, taking the text over rather than copying it.
    void setSource(std::wstring&& source, bool wrapped);
    /// The same from UTF-16 code units; a lone surrogate is kept as it stands.
    void setSource(const char16_t* units, std::size_t count, bool wrapped);
    void setValid(bool valid) { valid_ = valid; }

    /// Empty when no source was set.
    const std::wstring& getSource() const { return source_; }
    bool isValid() const { return valid_; }
    bool hasSource() const { return hasSource_; }
    /// True when the source is the database's wrapped form of the unit.
    bool isWrapped() const { return wrapped_; }

protected:
    ProgramUnit();
    ProgramUnit(const ProgramUnit& other);

private:
    bool valid_ = true;
    bool hasSource_ = false;
    bool wrapped_ = false;
    std::wstring source_;
};

} // namespace orvo::schema
