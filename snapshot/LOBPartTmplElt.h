// Handler of one subpartition template entry of a LOB partitioning.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class LOBPartitionTemplate;

class LOBPartTmplElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    LOBPartTmplElt();
    ~LOBPartTmplElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the entry to the LOB partitioning.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    LOBPartitionTemplate* getTemplate() const noexcept { return object_.get(); }

private:
    std::unique_ptr<LOBPartitionTemplate> object_;
};

} // namespace orvo::schema
