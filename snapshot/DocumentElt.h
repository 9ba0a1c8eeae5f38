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

    /// Stores the database, replacing (and deleting) one held before.
    void setDatabase(std::unique_ptr<Database> database);
    /// The database read (null when none) and forgets it.
    std::unique_ptr<Database> releaseDatabase();

private:
    std::unique_ptr<Database> database_;
};

} // namespace orvo::schema
