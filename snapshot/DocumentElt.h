// Handler of the document itself: receives the finished database.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class Database;

class DocumentElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    DocumentElt();
    ~DocumentElt() override;

    /// Refuses the declaration: a snapshot declares no entities.
    void unparsedEntityDecl(XmlSaxParser::Parser& parser, const wchar_t* entityName, const wchar_t* base,
                            const wchar_t* systemId, const wchar_t* publicId, const wchar_t* notationName) override;

    /// Stores the database, replacing (and deleting) one held before.
    void setDatabase(std::unique_ptr<Database> database);
    /// The database read (null when none) and forgets it.
    std::unique_ptr<Database> releaseDatabase();

private:
    std::unique_ptr<Database> database_;
};

} // namespace orvo::schema
