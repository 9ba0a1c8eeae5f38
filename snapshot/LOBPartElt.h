// Handler of the LOB storage of one partition.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class LOBPartition;

class LOBPartElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    LOBPartElt();
    ~LOBPartElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the partition to the LOB partitioning.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    LOBPartition* getPartition() const noexcept { return object_.get(); }

private:
    std::unique_ptr<LOBPartition> object_;
};

} // namespace orvo::schema
