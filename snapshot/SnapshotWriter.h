// Saves a schema model as a snapshot file: encoded stream, temporary file renamed into place.
#pragma once

#include "foundation/sql/Identifier.h"
#include "snapshot/XmlSerialize.h"

#include <cstdint>
#include <string>

namespace orvo::schema {

class Database;

/// What the save wizard and the settings choose for one snapshot file.
struct SnapshotSaveSettings {
    /// Written as the document's comment line when not empty.
    std::wstring comment;
    /// The save options of XmlSerialize.
    std::uint32_t options = 0;
    /// U+FEFF first.
    bool byteOrderMark = false;
    /// Every line feed written as CR LF.
    bool crLf = false;
};

class SnapshotWriter {
public:
    void setProgressCallback(XmlSerialize::ProgressCallback callback, void* context);

    /// Writes the document as UTF-8 to a temporary file beside `fileName` and renames it into place; on any
    /// failure the previous file stays as it was. With database-link passwords the file is readable by its
    /// owner only. Failure: transcode::IOError or the model's exception.
    void write(const std::wstring& fileName, const Database& database, const sql::IdentifierSet* selection,
               const SnapshotSaveSettings& settings);

private:
    XmlSerialize::ProgressCallback callback_ = nullptr;
    void* context_ = nullptr;
};

} // namespace orvo::schema
