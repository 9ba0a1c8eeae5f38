// Handler of the partitioning of a LOB storage.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class LOBPartitioning;

class LOBPartingElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    LOBPartingElt();
    ~LOBPartingElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails without partitions, else hands the partitioning to the LOB storage.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    LOBPartitioning* getPartitioning() const noexcept { return object_.get(); }

private:
    std::unique_ptr<LOBPartitioning> object_;
};

} // namespace orvo::schema
