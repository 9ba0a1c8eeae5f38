// Handler of one subpartition of a table partition.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class TableSubpartition;

class TableSubpartElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    TableSubpartElt();
    ~TableSubpartElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the subpartition to its partition.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    TableSubpartition* getSubpartition() const noexcept { return object_.get(); }

private:
    std::unique_ptr<TableSubpartition> object_;
};

} // namespace orvo::schema
