// Handler of a column of a view.
#pragma once

#include "snapshot/GrntDbObjElt.h"

#include <memory>

namespace orvo::schema {

class ViewColumn;
class ViewElt;

class ViewColElt : public GrntDbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    ViewColElt();
    ~ViewColElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails without a data type, else hands the column to the view.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;
    SchemaElt* getSchemaElt() override;
    /// The column privileges.
    ObjGrants* getObjGrants() override;

    /// The column being built; null after its hand-over.
    ViewColumn* getColumn() const noexcept { return column_.get(); }

private:
    ViewElt* getViewElt() const;

    std::unique_ptr<ViewColumn> column_;
};

} // namespace orvo::schema
