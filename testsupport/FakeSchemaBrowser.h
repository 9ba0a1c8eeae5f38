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

    QWidget* widget() override;
    schema::Database* GetDatabase() const override { return database_.get(); }
    void Capture() override { calls.push_back("Capture"); }
    void ReloadSnapshot() override { calls.push_back("ReloadSnapshot"); }
    void OpenSnapshotFile() override { calls.push_back("OpenSnapshotFile"); }
    void SaveSnapshot() override { calls.push_back("SaveSnapshot"); }
    void ClearDatabase() override { calls.push_back("ClearDatabase"); }
    void GenerateDdl() override { calls.push_back("GenerateDdl"); }
    void CreateSchemaReport() override { calls.push_back("CreateSchemaReport"); }
    void CreateDdlArchive() override { calls.push_back("CreateDdlArchive"); }
    void ExpandNode() override { calls.push_back("ExpandNode"); }
    void CollapseNode() override { calls.push_back("CollapseNode"); }
    bool CloseQuery() override
    {
        calls.push_back("CloseQuery");
        return closeAnswer;
    }
    std::wstring GetTitle() const override { return name_; }

    std::vector<std::string> calls;
    bool closeAnswer = true;

private:
    QLabel* label_;
    std::wstring name_;
    std::unique_ptr<schema::Database> database_;
};

} // namespace orvo::test
