// The compare wizard's "MapSchema" page: the schemas and roles of the reference model mapped onto
// those of the working model.
#pragma once

#include "compare_ui/SchemaMappingModel.h"

#include <QWidget>

#include <ostream>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace orvo::schema {
class Database;
}
namespace orvo::delta {
class DeltaOptions;
}

namespace orvo {

class AppContext;

class SchemaMappingPage : public QWidget {
    Q_OBJECT
public:
    SchemaMappingPage(AppContext& context, QWidget* parent = nullptr);
    ~SchemaMappingPage() override;

    /// Every schema and role of the reference model is mapped.
    bool IsFinishable() const { return model_.IsFinishable(); }
    /// The left, right and mapped lists are all empty.
    bool ListsEmpty() const { return model_.ListsEmpty(); }
    /// Fills the lists from the two models.
    void BuildLists(const schema::Database* working, const schema::Database* reference);
    /// Empties the three lists.
    void ResetSchemaMappings();
    /// Stores the mapped pairs as the options' schema mapping and writes them to the log.
    void BuildSchemaMapping(delta::DeltaOptions& options, std::wostream& log) const;

    SchemaMappingModel& model() { return model_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* labelLeft = nullptr;
    QListWidget* lbLeft = nullptr;
    QLabel* labelRight = nullptr;
    QListWidget* lbRight = nullptr;
    QPushButton* btnAddSchemaMapping = nullptr;
    QPushButton* btnRemoveSchemaMapping = nullptr;
    QLabel* labelMapped = nullptr;
    QListWidget* lbMapped = nullptr;
    QMenu* menuMappedItems = nullptr;
    QAction* miSelectAll1 = nullptr;
    QAction* miRemove1 = nullptr;
    QAction* miRename1 = nullptr;

signals:
    /// A pair was added or removed: the wizard applies its page rules again.
    void mappingChanged();

public slots:
    void btnAddSchemaMappingClick();
    void btnRemoveSchemaMappingClick();
    void menuMappedItemsPopup();
    void miSelectAll1Click();
    void miRename1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Shows the model's items and selections.
    void showLists();
    /// Shows the model's selections and the menu's enabled states.
    void showSelections();
    /// Takes a list's selection into the model.
    void takeSelection(MappingList list);
    QListWidget* listWidget(MappingList list) const;

    AppContext& context_;
    SchemaMappingModel model_;
    bool showing_ = false;
};

} // namespace orvo
