// What the main window asks of the schema browser on one of its schema pages.
#pragma once

#include <string>

class QWidget;

namespace orvo::schema {
class Database;
}

namespace orvo {

class SchemaBrowser {
public:
    virtual ~SchemaBrowser() = default;
    /// The widget placed on the page; owned by the browser.
    virtual QWidget* widget() = 0;
    /// The model shown, null when empty.
    virtual schema::Database* GetDatabase() const = 0;
    // The commands with a result answer true when they did what they were asked.
    virtual bool Capture() = 0;
    virtual bool ReloadSnapshot() = 0;
    virtual bool OpenSnapshotFile() = 0;
    virtual bool SaveSnapshot() = 0;
    virtual void ClearDatabase() = 0;
    virtual bool GenerateDdl() = 0;
    virtual bool CreateSchemaReport() = 0;
    virtual void CreateDdlArchive() = 0;
    virtual void ExpandNode() = 0;
    virtual void CollapseNode() = 0;
    /// False keeps the program open (unsaved changes the user wants to keep).
    virtual bool CloseQuery() = 0;
    virtual std::wstring GetTitle() const = 0;
    /// The number of the database session the snapshot is tied to, 0 when none.
    virtual int GetSessionNumber() const = 0;
};

} // namespace orvo
