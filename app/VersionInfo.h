// The program's version information, compiled in by the build.
#pragma once

#include <string>

namespace orvo {

class VersionInfo {
public:
    VersionInfo();
    virtual ~VersionInfo();

    std::wstring getLegalCopyright() const { return legalCopyright_; }
    std::wstring getProductName() const { return productName_; }
    std::wstring getInternalName() const { return internalName_; }
    std::wstring getProductVersion() const { return productVersion_; }
    std::wstring getFileVersion() const { return fileVersion_; }
    std::wstring getComments() const { return comments_; }
    /// YYYY-MM-DD: SOURCE_DATE_EPOCH of the build when set, else the configure time.
    std::wstring getBuildDate() const { return buildDate_; }

private:
    std::wstring legalCopyright_;
    std::wstring productName_;
    std::wstring internalName_;
    std::wstring productVersion_;
    std::wstring fileVersion_;
    std::wstring comments_;
    std::wstring buildDate_;
};

} // namespace orvo
