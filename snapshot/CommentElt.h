// Handler of the comment of a table, a view or one of their columns.
#pragma once

#include "snapshot/TextElt.h"

namespace orvo::schema {

class CommentElt : public TextElt {
public:
    CommentElt();
    static XmlSaxParser::EltHandler* create(void* memory);

    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
};

} // namespace orvo::schema
