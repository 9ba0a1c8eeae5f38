// Handlers of "rename-columns" and its "object" and "column" children.
#pragma once

#include "delta/ObjRenamesElt.h"
#include "foundation/sql/QualifiedName.h"

namespace orvo::delta {

class RenameColumnsElt : public ObjRenamesElt {
public:
    RenameColumnsElt();
    ~RenameColumnsElt() override;

    /// The reference-side table whose columns are renamed.
    const sql::QualifiedName& getTable() const noexcept { return table_; }
    void setTable(const sql::QualifiedName& table) { table_ = table; }

private:
    sql::QualifiedName table_;
};

/// "object" in "rename-columns": the table.
class ObjectElt : public ObjRenamesElt {
public:
    ~ObjectElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "column": records one column rename of the table read so far.
class ColumnElt : public ObjRenamesElt {
public:
    ~ColumnElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::delta
