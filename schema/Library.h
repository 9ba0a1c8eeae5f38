// An external procedure library of the schema model (interface).
#pragma once

#include "schema/SchemaObject.h"

#include <memory>
#include <string>

namespace orvo::schema {

// A forward declaration is enough, because the interface only returns references to the grants.
class ObjGrants;

class Library : public SchemaObject {
public:
    ~Library() override;

    /// A new, empty LibraryImpl.
    static std::unique_ptr<Library> create();

    // Copies the concrete object behind the interface; the caller owns the result.
    virtual std::unique_ptr<Library> clone() const = 0;

    virtual void setFileName(const std::wstring& fileName) = 0;
    virtual void setAgentDatabaseLink(const std::wstring& link) = 0;
    virtual void setDynamic(bool dynamic) = 0;
    virtual void setValid(bool valid) = 0;
    // The grants belong to the library, so the reference is valid only as long as the library
    // lives.
    virtual ObjGrants& getGrants() = 0;
    virtual const std::wstring& getFileName() const = 0;
    virtual const std::wstring& getAgentDatabaseLink() const = 0;
    virtual bool isDynamic() const = 0;
    virtual bool isValid() const = 0;
    virtual const ObjGrants& getGrants() const = 0;

protected:
    Library() = default;
    // Protected so that only derived classes can use it, as LibraryImpl does for the base part of
    // its copy.
    Library(const Library&) = default;
};

} // namespace orvo::schema
