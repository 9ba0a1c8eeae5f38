// Handler of one subpartition of an index partition.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class IndexSubpartition;

class IndexSubpartElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    IndexSubpartElt();
    ~IndexSubpartElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the subpartition to its partition.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    IndexSubpartition* getSubpartition() const noexcept { return object_.get(); }

private:
    std::unique_ptr<IndexSubpartition> object_;
};

} // namespace orvo::schema
