// Handler of the partitioning of a heap or index-organized table.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class TablePartitioning;

class TablePartingElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    TablePartingElt();
    ~TablePartingElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails without key columns or partitions, else hands the partitioning to the organisation.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    TablePartitioning* getPartitioning() const noexcept { return object_.get(); }

private:
    std::unique_ptr<TablePartitioning> object_;
};

} // namespace orvo::schema
