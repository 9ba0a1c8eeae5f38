// A worker that reads a snapshot file; the load callback takes the model and the file's names out of it.
#pragma once

#include "app/ProgressThread.h"

#include <memory>
#include <string>

namespace orvo::schema {
class Database;
}

namespace orvo {

class LoadWorker : public ProgressThread {
public:
    /// The model read, null when none; the worker keeps nothing.
    virtual std::unique_ptr<schema::Database> ReleaseDatabase() = 0;
    /// The path of the snapshot file.
    virtual const std::wstring& GetPath() const = 0;
    /// The name of the document read, without folders (inside a zip archive, the entry's name).
    virtual const std::wstring& GetDocumentName() const = 0;
};

} // namespace orvo
