// The data of a library.
#pragma once

#include "schema/Library.h"
#include "schema/ObjGrants.h"

namespace orvo::schema {

// Library::create() returns this class, and callers then work with it through the Library
// interface.
class LibraryImpl : public Library {
public:
    // Hands this to the grants, which ties them to the address of this object.
    LibraryImpl();
    /// The copy's grants name the copy and share the source's list.
    LibraryImpl(const LibraryImpl& other);
    ~LibraryImpl() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    // Goes through the copy constructor, so the clone gets grants tied to itself.
    std::unique_ptr<Library> clone() const override;

    void setFileName(const std::wstring& fileName) override { fileName_ = fileName; }
    void setAgentDatabaseLink(const std::wstring& link) override { agentDatabaseLink_ = link; }
    void setDynamic(bool dynamic) override { dynamic_ = dynamic; }
    void setValid(bool valid) override { valid_ = valid; }
    // Changes made through this reference act on the library's own grants member.
    ObjGrants& getGrants() override { return grants_; }
    const std::wstring& getFileName() const override { return fileName_; }
    const std::wstring& getAgentDatabaseLink() const override { return agentDatabaseLink_; }
    bool isDynamic() const override { return dynamic_; }
    bool isValid() const override { return valid_; }
    const ObjGrants& getGrants() const override { return grants_; }

private:
    std::wstring fileName_;
    std::wstring agentDatabaseLink_;
    bool dynamic_ = false;
    // A new library counts as not valid until setValid(true) is called.
    bool valid_ = false;
    // Has no default initializer because it needs the owning library; both constructors pass this.
    ObjGrants grants_;
};

} // namespace orvo::schema
