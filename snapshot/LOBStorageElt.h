// Handler of the storage clause of one LOB column of a table.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class LOBStorage;
class TableElt;

class LOBStorageElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;

    /// Owned by its table; null before the start tag.
    LOBStorage* getLOBStorage() const noexcept { return storage_; }

private:
    TableElt* getTableElt() const;

    LOBStorage* storage_ = nullptr;
};

} // namespace orvo::schema
