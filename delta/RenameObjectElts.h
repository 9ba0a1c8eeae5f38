// Handlers of "rename-object" and its "object" and "from" children.
#pragma once

#include "delta/ObjRenamesElt.h"
#include "foundation/sql/QualifiedName.h"

namespace orvo::delta {

class RenameObjectElt : public ObjRenamesElt {
public:
    RenameObjectElt();
    ~RenameObjectElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Records the rename of its type.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    const sql::QualifiedName& getNewName() const noexcept { return newName_; }
    void setNewName(const sql::QualifiedName& name) { newName_ = name; }
    void setOldName(const sql::QualifiedName& name) { oldName_ = name; }

private:
    sql::QualifiedName newName_;
    sql::QualifiedName oldName_;
    /// 0 "SEQUENCE", 1 "TABLE".
    int typeIndex_ = -1;
};

/// "object" in "rename-object": the new name.
class ToElt : public ObjRenamesElt {
public:
    ~ToElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "from": the old name; without a schema, that of the new name read so far.
class FromElt : public ObjRenamesElt {
public:
    ~FromElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::delta
