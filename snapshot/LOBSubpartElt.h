// Handler of the LOB storage of one subpartition.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class LOBSubpartition;

class LOBSubpartElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    LOBSubpartElt();
    ~LOBSubpartElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the subpartition to its LOB partition.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    LOBSubpartition* getSubpartition() const noexcept { return object_.get(); }

private:
    std::unique_ptr<LOBSubpartition> object_;
};

} // namespace orvo::schema
