// A schema browser that holds a model it is given and records the commands it receives.
#pragma once

#include "app/SchemaBrowser.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace orvo::test {

class FakeSchemaBrowser : public SchemaBrowser {
public:
    /// Its widget, a label naming the model, is a child of the page.
    FakeSchemaBrowser(QWidget* page, std::wstring name);
    ~FakeSchemaBrowser() override;

    /// Gives it an empty model (or none) and shows the title in its label.
    void setModel(bool present);
    /// Gives it this model (null: none).
    void setModel(std::unique_ptr<schema::Database> database);

    QWidget* widget() override;
    schema::Database* GetDatabase() const override { return database_.get(); }
    bool Capture() override { return record("Capture"); }
    bool ReloadSnapshot() override { return record("ReloadSnapshot"); }
    bool OpenSnapshotFile() override { return record("OpenSnapshotFile"); }
    bool SaveSnapshot() override { return record("SaveSnapshot"); }
    void ClearDatabase() override { calls.push_back("ClearDatabase"); }
    bool GenerateDdl() override { return record("GenerateDdl"); }
    bool CreateSchemaReport() override { return record("CreateSchemaReport"); }
    void CreateDdlArchive() override { calls.push_back("CreateDdlArchive"); }
    void ExpandNode() override { calls.push_back("ExpandNode"); }
    void CollapseNode() override { calls.push_back("CollapseNode"); }
    bool CloseQuery() override
    {
        calls.push_back("CloseQuery");
        return closeAnswer;
    }
    std::wstring GetTitle() const override { return name_; }
    int GetSessionNumber() const override { return sessionNumber; }

    std::vector<std::string> calls;
    /// The answer of the commands with a result.
    bool commandAnswer = true;
    bool closeAnswer = true;
    /// The answer of GetSessionNumber.
    int sessionNumber = 0;

private:
    bool record(const char* call)
    {
        calls.push_back(call);
        return commandAnswer;
    }

    QLabel* label_;
    std::wstring name_;
    std::unique_ptr<schema::Database> database_;
};

} // namespace orvo::test
