// Handler of one entry of the subpartition template of a table partitioning.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class SubpartTemplate;

class SubpartTmplElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    SubpartTmplElt();
    ~SubpartTmplElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Hands the entry to the partitioning.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The object being built; null after its hand-over.
    SubpartTemplate* getTemplate() const noexcept { return object_.get(); }

private:
    std::unique_ptr<SubpartTemplate> object_;
};

} // namespace orvo::schema
