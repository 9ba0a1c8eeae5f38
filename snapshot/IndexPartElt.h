// Handler of one partition of an index partitioning.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class IndexPartition;

class IndexPartElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    IndexPartElt();
    ~IndexPartElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the partition to the partitioning.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    IndexPartition* getPartition() const noexcept { return object_.get(); }

private:
    std::unique_ptr<IndexPartition> object_;
};

} // namespace orvo::schema
