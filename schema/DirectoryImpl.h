// The data of a directory.
#pragma once

#include "schema/Directory.h"
#include "schema/ObjGrants.h"

namespace orvo::schema {

class DirectoryImpl : public Directory {
public:
    DirectoryImpl();
    /// The copy's grants name the copy and share the source's list.
    DirectoryImpl(const DirectoryImpl& other);
    ~DirectoryImpl() override;

    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<Directory> clone() const override;

    void setPathName(const std::wstring& path) override { pathName_ = path; }
    ObjGrants& getGrants() override { return grants_; }
    const std::wstring& getPathName() const override { return pathName_; }
    const ObjGrants& getGrants() const override { return grants_; }

private:
    std::wstring pathName_;
    ObjGrants grants_;
};

} // namespace orvo::schema
