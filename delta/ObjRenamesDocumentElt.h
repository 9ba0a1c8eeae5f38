// Document handler of renames files: holds the renames read.
#pragma once

#include "delta/ObjRenamesParentElt.h"

#include <memory>

namespace orvo::delta {

class ObjRenamesDocumentElt : public ObjRenamesParentElt {
public:
    ObjRenamesDocumentElt();
    ~ObjRenamesDocumentElt() override;

    /// Deletes the renames held before and keeps these.
    void setObjectRenames(SchemaObjectRenames* renames) override;
    /// The renames read (null when none), which the handler forgets.
    std::unique_ptr<SchemaObjectRenames> releaseObjectRenames() noexcept;

private:
    std::unique_ptr<SchemaObjectRenames> renames_;
};

} // namespace orvo::delta
