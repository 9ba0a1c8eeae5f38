// The compare wizard: collects the compare options, the schema mapping and the renames, then runs the
// comparison and hands the delta to the differences view.
#pragma once

#include "app/CompareWizard.h"
#include "app/WizardShellOf.h"
#include "compare_ui/CompareWizardFiles.h"
#include "compare_ui/CompareWizardRules.h"
#include "delta/CompareProgress.h"
#include "delta/DeltaOptions.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class QFrame;

namespace orvo::schema {
class Database;
}
namespace orvo::delta {
class CompareOptions;
class DatabaseDelta;
class SchemaObjectRenames;
} // namespace orvo::delta

namespace orvo {

class AppContext;
class CompareOptionsPageWidget;
class ObjectRenamesPage;
class SchemaMappingPage;
class TMainForm;

class TCompareWizard : public WizardShellOf<ComparePage>, public CompareWizard {
    Q_OBJECT
public:
    /// The comparison; null when nothing compared differs. Throws delta::CompareCancelled once `cancel` (may be
    /// null) is set or the progress callback answers false.
    using CompareFunction = std::function<std::unique_ptr<delta::DatabaseDelta>(
        delta::ProgressFn progress, void* progressContext, const schema::Database* working,
        const schema::Database* reference, const delta::DeltaOptions& options, const std::atomic<bool>* cancel)>;

    TCompareWizard(AppContext& context, TMainForm& window);
    ~TCompareWizard() override;

    /// The checked state of `cbEnforceSyncOptions`.
    bool GetEnforceSyncOptions() const;
    // CompareWizard, as the main window names it.
    /// Read from the options of the last comparison, which the delta shown was made with.
    bool GetComparedSyncCompatible() const override;
    void ClearSchemaMappings() override { ResetSchemaMappings(); }
    void RunComparison() override { (void)Run(); }

    /// Puts loaded options on the options page, then enforces synchronisation-compatible options once more.
    void WriteOptionsPage(const delta::CompareOptions& options);
    /// The options page as it is saved: the forced options keep the values they had before enforcement.
    void GetOptionsToSave(delta::CompareOptions& options) const;
    /// The snapshot taken when enforcement went on; null while it is off.
    const delta::CompareOptions* GetOptionsBeforeEnforcement() const { return FOptionsBeforeEnforcement.get(); }

    /// The whole compare command; true when a comparison was made.
    bool Run();
    /// The options of the last comparison, of which the delta shown keeps a copy. They change only when a
    /// comparison is made.
    delta::DeltaOptions& GetDeltaOptions() { return *FDeltaOptions; }
    /// The renames of the next comparison: those loaded last, copied into the delta options by a comparison.
    const delta::SchemaObjectRenames& GetNextRenames() const { return *nextRenames_; }
    /// Empties the mapping lists; the next show builds them anew.
    void ResetSchemaMappings();
    /// Write the file; on a failure show its message and answer false.
    bool SaveOptionsFile(const std::wstring& file, const delta::CompareOptions& options);
    bool SaveRenamesFile(const std::wstring& file, const delta::SchemaObjectRenames& renames);
    /// Read the file; on a failure show its message and answer null.
    std::unique_ptr<delta::CompareOptions> LoadOptionsFile(const std::wstring& file);
    std::unique_ptr<delta::SchemaObjectRenames> LoadRenamesFile(const std::wstring& file);
    /// The headers and an empty row in both renames grids.
    void ResetRenameGrids();
    /// The renames of the next comparison into the grids, and the tab that shows them.
    void FillRenameGrids();

    /// Replaces DatabaseDelta::compare.
    void SetCompareFunction(CompareFunction compare) { compare_ = std::move(compare); }

    CompareOptionsPageWidget* optionsPage;
    SchemaMappingPage* mappingPage;
    ObjectRenamesPage* renamesPage;
    QFrame* Bevel1;

    /// The compare-options and renames files last loaded or saved; empty until then.
    std::wstring FOptionsFileName;
    std::wstring FRenamesFileName;

public slots:
    void btnNextClick();
    void btnBackClick();
    void pagesPageChanged();
    void btnSaveOptionsClick();
    void btnReloadOptionsClick();
    void btnSaveRenamesClick();
    void btnLoadRenamesClick();
    /// Finish: refused with a message while no object kind is selected.
    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormHide();
    void StoreCompareOptions();
    /// The options of the run in progress, made when first asked for.
    delta::DeltaOptions& NextOptions();
    /// Compares on a worker under the progress dialog; null after Cancel, when `cancelled` is set.
    std::unique_ptr<delta::DatabaseDelta> CompareOnWorker(bool& cancelled);
    /// Puts the loaded options on the page and enforces synchronisation-compatible options; remembers the file.
    void TakeOptionsFile(const std::wstring& file, const delta::CompareOptions& options);
    void RememberRenamesFile(const std::wstring& file);
    void ShowFileMessage(const CompareWizardMessage& message);

    AppContext& context_;
    TMainForm& window_;
    CompareFunction compare_;
    CompareWizardFiles files_;
    RenameGrids renameGrids_;
    /// The options of the delta shown, and those of the run in progress: a cancelled or failed run leaves the
    /// delta shown and the options as they were.
    std::unique_ptr<delta::DeltaOptions> FDeltaOptions;
    std::unique_ptr<delta::DeltaOptions> nextOptions_;
    std::unique_ptr<delta::SchemaObjectRenames> nextRenames_;
    const schema::Database* FWorkingDatabase = nullptr;
    const schema::Database* FReferenceDatabase = nullptr;
    std::unique_ptr<delta::CompareOptions> FOptionsBeforeEnforcement;
};

} // namespace orvo
