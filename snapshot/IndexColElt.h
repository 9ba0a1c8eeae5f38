// Handler of a column of an index.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class IndexColumn;
class IndexElt;

class IndexColElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    IndexColElt();
    ~IndexColElt() override;

    /// Creates the column; a column of a bitmap join index also registers its joined table.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the column to the index.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The column being built; null after its hand-over.
    IndexColumn* getColumn() const noexcept { return column_.get(); }

private:
    IndexElt* getIndexElt() const;

    std::unique_ptr<IndexColumn> column_;
};

} // namespace orvo::schema
