// The frame's details: showing the selected object on its pages, and its property lists.
#include "workspace/TDbViewFrame.h"

#include "app/AppContext.h"
#include "app/CommonResources.h"
#include "app/DeltaView.h"
#include "app/FileDialogService.h"
#include "app/LoadWorker.h"
#include "app/MessageService.h"
#include "app/ProgressThread.h"
#include "app/TApplicationSettings.h"
#include "app/UiText.h"
#include "dbi/oracle/OraSession.h"
#include "ddl/DdlGenerator.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProc.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/View.h"
#include "workspace/CaptureWorker.h"
#include "workspace/DbViewRules.h"
#include "workspace/DbViewWorkerFactory.h"
#include "workspace/DdlGenerationRun.h"
#include "workspace/DdlScriptRules.h"
#include "workspace/NavigatorModel.h"
#include "workspace/ObjectDetailsKinds.h"
#include "workspace/PropertyBuilders.h"
#include "workspace/PropertyListWidget.h"
#include "workspace/SaveSnapshotWizard.h"
#include "workspace/SchemaReportWizard.h"
#include "workspace/TDbViewFrameParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeView>

namespace orvo {

using namespace dbview_frame;

// ---- details dispatch

void TDbViewFrame::ShowDatabaseDetails(schema::Database* database)
{
    // With no selected object, pcObjectDetailsChange ignores page changes while the database
    // itself is on show.
    selectedObject_ = nullptr;
    pnlObjectDetails->hide();
    // Exactly one of the two panels is visible for a model; for null both end up hidden.
    pnlDBDetails->setVisible(database != nullptr);
    if (database == nullptr)
        return;
    edServerType->setText(fromWide(database->getServerType()));
    edServerVersion->setText(fromWide(database->getServerVersion()));
    edDatabaseName->setText(fromWide(database->getDatabaseName()));
    // User "APP" with service "orcl" gives "APP@orcl"; without a service name the user stands
    // alone, with no trailing "@".
    std::wstring extractedBy = database->getUserName();
    if (!database->getServiceName().empty())
        extractedBy += L"@" + database->getServiceName();
    edExtractedBy->setText(fromWide(extractedBy));
    edExtractTimestamp->setText(util::timestampToString(database->getArchiveTimestamp()));
    edArchiveName->setText(fromWide(database->getArchiveName()));
    edDatabaseCharSetName->setText(fromWide(database->getDatabaseCharset()));
    edNationalCharSetName->setText(fromWide(database->getNationalCharset()));
}

// The code is used directly as an index into the image list: with 20 images, 0 to 19 show a
// picture and anything else clears the label, so the previous object's picture does not linger.
void TDbViewFrame::ShowObjectImage(int kindCode)
{
    const CommonResources* resources = context_.commonResources.get();
    // The negative test must come before the cast, which would turn -1 into a huge unsigned value.
    if (resources == nullptr || kindCode < 0 || static_cast<std::size_t>(kindCode) >= resources->ilDbObjects.size()) {
        imageObjectType->clear();
        return;
    }
    imageObjectType->setPixmap(resources->ilDbObjects[static_cast<std::size_t>(kindCode)].pixmap(16, 16));
}

// First half of each show operation; endShowObject is the second, and the fillers run between
// them. The object must not be null: the Show methods check that before they call.
void TDbViewFrame::beginShowObject(schema::SchemaObject* object, int kindCode, int imageIndex)
{
    pnlDBDetails->hide();
    pnlObjectDetails->show();
    stObjectName->setText(util::displayName(object->getSchemaName(), object->getName()));
    ShowObjectImage(imageIndex);
    // Must be set before the fillers run, since most of them take no argument and cast this
    // pointer to the type they need.
    selectedObject_ = object;

    // Showing and choosing pages here is not the user's choice: nothing is remembered.
    const QSignalBlocker blocker(pcObjectDetails);
    // The kind code selects which pages exist for the object and whether it has a comment box.
    const DetailKind kind = detailKind(kindCode);
    // Bit n of the mask stands for page n: a mask of 5 (binary 101) shows pages 0 and 2 and hides
    // the others.
    for (int page = 0; page < kDetailPageCount; ++page)
        pcObjectDetails->setTabVisible(page, (kind.pages & (1U << page)) != 0);
    gbTableComment->setVisible(kind.commentBox);
    // The slot follows from the object's type, so objects of one type share a remembered page. A
    // negative slot means that the type has none; then, as before any choice, the properties page
    // opens.
    const int slot = rememberedPageSlot(object->getObjectType());
    QWidget* remembered = slot >= 0 ? rememberedPages_[static_cast<std::size_t>(slot)] : nullptr;
    pcObjectDetails->setCurrentWidget(
        remembered != nullptr ? remembered : pages[static_cast<std::size_t>(ObjectDetailPage::ObjectProperties)]);
}

// Second half of each show operation; it needs the same kind code that beginShowObject was given.
void TDbViewFrame::endShowObject(int kindCode)
{
    // Two masks with one bit per option box: boxes in "following" depend on the kind, the rest are
    // left alone. With following 6 and shown 2, box 1 is shown, box 2 is hidden and box 0 is not
    // touched.
    const std::uint32_t shown = scriptOptionBoxes(kindCode);
    const std::uint32_t following = kindDependentScriptOptionBoxes();
    for (int box = 0; box < kScriptOptionBoxCount; ++box)
        if ((following & (1U << box)) != 0)
            scriptOptions[static_cast<std::size_t>(box)]->setVisible((shown & (1U << box)) != 0);
    // The script comes last, when the option boxes already fit the kind and the other pages are
    // filled.
    ShowDdlScript();
}

// Remembers the page now open for the selected object's type. If the user opens the indexes page
// of one table, the next table selected starts on it as well. The memory belongs to the frame and
// outlives the model, since Clear does not reset it.
void TDbViewFrame::pcObjectDetailsChange()
{
    if (selectedObject_ == nullptr)
        return;
    const int slot = rememberedPageSlot(selectedObject_->getObjectType());
    if (slot >= 0)
        rememberedPages_[static_cast<std::size_t>(slot)] = pcObjectDetails->currentWidget();
}

void TDbViewFrame::ShowDirectory(schema::Directory* directory)
{
    if (directory == nullptr)
        return;
    // The pattern of all the Show methods: begin, fill the pages this kind has, end. The number is
    // both kind code and image index and must be the same in both calls.
    beginShowObject(directory, 7, 7);
    ShowDirectoryProperties();
    ShowDirectoryGrants();
    endShowObject(7);
}

void TDbViewFrame::ShowLibrary(schema::Library* library)
{
    if (library == nullptr)
        return;
    beginShowObject(library, 8, 8);
    ShowLibraryProperties();
    ShowLibraryGrants();
    endShowObject(8);
}

void TDbViewFrame::ShowDatabaseLink(schema::DatabaseLink* link)
{
    if (link == nullptr)
        return;
    beginShowObject(link, 9, 9);
    ShowDatabaseLinkProperties();
    endShowObject(9);
}

void TDbViewFrame::ShowSynonym(schema::Synonym* synonym)
{
    if (synonym == nullptr)
        return;
    beginShowObject(synonym, 10, 10);
    ShowSynonymProperties();
    endShowObject(10);
}

void TDbViewFrame::ShowSequence(schema::Sequence* sequence)
{
    if (sequence == nullptr)
        return;
    beginShowObject(sequence, 11, 11);
    ShowSequenceProperties();
    ShowSequenceGrants();
    endShowObject(11);
}

void TDbViewFrame::ShowCluster(schema::Cluster* cluster)
{
    if (cluster == nullptr)
        return;
    beginShowObject(cluster, 12, 12);
    ShowClusterProperties();
    endShowObject(12);
}

void TDbViewFrame::ShowTable(schema::Table* table)
{
    if (table == nullptr)
        return;
    // Tables have the most pages. Each filler reads selectedObject_, so their order among
    // themselves matters less than their place between begin and end.
    beginShowObject(table, 13, 13);
    ShowTableProperties();
    FillTableColumnsGrid();
    FillConstraintsGrid();
    ShowTableGrants();
    FillIndexesGrid();
    FillLobStorageGrid();
    endShowObject(13);
}

void TDbViewFrame::ShowView(schema::View* view)
{
    if (view == nullptr)
        return;
    beginShowObject(view, 14, 14);
    ShowViewProperties();
    FillViewColumnsGrid();
    ShowViewGrants();
    endShowObject(14);
}

void TDbViewFrame::ShowMatView(schema::MatView* matView)
{
    if (matView == nullptr)
        return;
    beginShowObject(matView, 15, 15);
    ShowMatViewProperties();
    endShowObject(15);
}

void TDbViewFrame::ShowStoredProc(schema::StoredProc* proc)
{
    if (proc == nullptr)
        return;
    // One class serves both kinds, and only the object type tells them apart: whatever is not a
    // function is shown as a procedure.
    const int kind = proc->getObjectType() == schema::objtype::kFunction ? kNavFunction : kNavProcedure;
    beginShowObject(proc, kind, kind);
    ShowStoredProcProperties();
    ShowProgramUnitGrants();
    endShowObject(kind);
}

void TDbViewFrame::ShowPackage(schema::StoredPackage* package)
{
    if (package == nullptr)
        return;
    beginShowObject(package, 18, 18);
    ShowPackageProperties();
    ShowProgramUnitGrants();
    endShowObject(18);
}

void TDbViewFrame::ShowType(schema::UDT* type)
{
    if (type == nullptr)
        return;
    beginShowObject(type, 19, 19);
    ShowTypeProperties();
    ShowProgramUnitGrants();
    endShowObject(19);
}

void TDbViewFrame::ShowTrigger(schema::Trigger* trigger)
{
    if (trigger == nullptr)
        return;
    beginShowObject(trigger, kNavTrigger, kNavTrigger);
    ShowTriggerProperties();
    endShowObject(kNavTrigger);
}

void TDbViewFrame::ShowIndex(schema::Index* index)
{
    if (index == nullptr)
        return;
    // Here the index is itself the selected object, unlike in ShowIndexDetails, where the
    // selection stays on the table that owns the row.
    beginShowObject(index, kNavLastObject, kNavLastObject);
    ShowIndexProperties(index, true);
    endShowObject(kNavLastObject);
}

void TDbViewFrame::ShowIndexDetails(schema::Index* index)
{
    if (index != nullptr)
        ShowIndexProperties(index, false);
}

// The property lists: the builders write the rows of the selected object, the lists show them.
void TDbViewFrame::ShowDirectoryProperties()
{
    // The cast fails for a null selection or another kind of object; then the builder is skipped
    // and the rows are not rewritten. The builder changes the rows in place, so refresh has to
    // follow for the list to show them. The fillers below work the same way.
    if (auto* directory = dynamic_cast<schema::Directory*>(selectedObject_))
        properties::ShowDirectoryProperties(vleObjectProperties->rows(), *directory);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowLibraryProperties()
{
    if (auto* library = dynamic_cast<schema::Library*>(selectedObject_))
        properties::ShowLibraryProperties(vleObjectProperties->rows(), *library);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowDatabaseLinkProperties()
{
    // Read at every fill, so that a change in the options shows with the next link.
    const bool cloak = context_.settings == nullptr || context_.settings->getCloakDbLinkPasswords();
    // Without settings the cloak is on, so a link's password is not revealed just because the
    // configuration is missing.
    if (auto* link = dynamic_cast<schema::DatabaseLink*>(selectedObject_))
        properties::ShowDatabaseLinkProperties(vleObjectProperties->rows(), *link, cloak);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowSynonymProperties()
{
    if (auto* synonym = dynamic_cast<schema::Synonym*>(selectedObject_))
        properties::ShowSynonymProperties(vleObjectProperties->rows(), *synonym);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowSequenceProperties()
{
    if (auto* sequence = dynamic_cast<schema::Sequence*>(selectedObject_))
        properties::ShowSequenceProperties(vleObjectProperties->rows(), *sequence);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowClusterProperties()
{
    // A cluster has storage attributes too, so one builder call fills two lists and both need a
    // refresh.
    if (auto* cluster = dynamic_cast<schema::Cluster*>(selectedObject_))
        properties::ShowClusterProperties(vleObjectProperties->rows(), vleSegAttributes->rows(), *cluster);
    vleObjectProperties->refresh();
    vleSegAttributes->refresh();
}

void TDbViewFrame::ShowTableProperties()
{
    // One builder call fills three lists and hands the table's comment back through the last
    // argument. The comment goes to a memo outside the lists, so it is set here and not by a
    // refresh.
    if (auto* table = dynamic_cast<schema::Table*>(selectedObject_)) {
        QString comment;
        properties::ShowTableProperties(vleObjectProperties->rows(), vleSegAttributes->rows(), vleOverflow->rows(),
                                        *table, comment);
        SetStringsText(memoTableComment, comment);
    }
    vleObjectProperties->refresh();
    vleSegAttributes->refresh();
    vleOverflow->refresh();
}

void TDbViewFrame::ShowViewProperties()
{
    // Views share the comment memo with tables. Whether its box is visible was already settled in
    // beginShowObject from the kind.
    if (auto* view = dynamic_cast<schema::View*>(selectedObject_)) {
        QString comment;
        properties::ShowViewProperties(vleObjectProperties->rows(), *view, comment);
        SetStringsText(memoTableComment, comment);
    }
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowMatViewProperties()
{
    // Only the property list is filled for this kind; the comment memo and the storage list are
    // left untouched.
    if (auto* matView = dynamic_cast<schema::MatView*>(selectedObject_))
        properties::ShowMatViewProperties(vleObjectProperties->rows(), *matView);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowStoredProcProperties()
{
    if (auto* proc = dynamic_cast<schema::StoredProc*>(selectedObject_))
        properties::ShowStoredProcProperties(vleObjectProperties->rows(), *proc);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowPackageProperties()
{
    if (auto* package = dynamic_cast<schema::StoredPackage*>(selectedObject_))
        properties::ShowPackageProperties(vleObjectProperties->rows(), *package);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowTypeProperties()
{
    if (auto* type = dynamic_cast<schema::UDT*>(selectedObject_))
        properties::ShowTypeProperties(vleObjectProperties->rows(), *type);
    vleObjectProperties->refresh();
}

void TDbViewFrame::ShowTriggerProperties()
{
    if (auto* trigger = dynamic_cast<schema::Trigger*>(selectedObject_))
        properties::ShowTriggerProperties(vleObjectProperties->rows(), *trigger);
    vleObjectProperties->refresh();
}

// The index comes as an argument because selectedObject_ may be the table whose index row was
// chosen. The flag picks the target lists and is also passed on to the builder.
void TDbViewFrame::ShowIndexProperties(schema::Index* index, bool showBaseObject)
{
    if (index == nullptr)
        return;
    // The navigator's index fills the object pages; a table's index row fills the Indexes sub-pages.
    PropertyListWidget* propertyList = showBaseObject ? vleObjectProperties : vleIndexProperties;
    // Both lists must be chosen by the same flag; mixing them would put an index row's storage on
    // the pages of the selected table.
    PropertyListWidget* storageList = showBaseObject ? vleSegAttributes : vleIndexStorage;
    properties::ShowIndexProperties(propertyList->rows(), storageList->rows(), *index, showBaseObject);
    propertyList->refresh();
    storageList->refresh();
}

} // namespace orvo
