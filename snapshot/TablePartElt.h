// Handler of one partition of a table partitioning.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class TablePartition;

class TablePartElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    TablePartElt();
    ~TablePartElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the partition to the partitioning.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    TablePartition* getPartition() const noexcept { return object_.get(); }

private:
    std::unique_ptr<TablePartition> object_;
};

} // namespace orvo::schema
