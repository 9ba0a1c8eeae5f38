// Handler of the partitioning of an index.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class IndexPartitioning;

class IndexPartingElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    IndexPartingElt();
    ~IndexPartingElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails without key columns or partitions, else hands the partitioning to the index.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    IndexPartitioning* getPartitioning() const noexcept { return object_.get(); }

private:
    std::unique_ptr<IndexPartitioning> object_;
};

} // namespace orvo::schema
