// Base of the primary and unique key handlers: hands the key to the table and registers it.
#pragma once

#include "snapshot/TableConstraintElt.h"

namespace orvo::schema {

class UniqueConstraint;

class UniqueConstraintElt : public TableConstraintElt {
public:
    /// Fails without columns; else hands the key to the table and records it for foreign keys.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The key being built; null after its hand-over.
    UniqueConstraint* getKey() const noexcept;
};

} // namespace orvo::schema
