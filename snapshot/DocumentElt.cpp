#include "snapshot/DocumentElt.h"

#include "schema/Database.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* DocumentElt::create(void* memory)
{
    return new (memory) DocumentElt();
}

DocumentElt::DocumentElt() = default;

DocumentElt::~DocumentElt() = default;

void DocumentElt::setDatabase(std::unique_ptr<Database> database)
{
    database_ = std::move(database);
}

std::unique_ptr<Database> DocumentElt::releaseDatabase()
{
    return std::move(database_);
}

} // namespace orvo::schema
