/*
 * Puts the model's three lists into Qt list widgets and passes the user's clicks, selections and
 * menu commands back to it. The model is the master copy: a command changes the model first, then
 * showLists or showSelections copies the result to the widgets, while takeSelection carries a
 * selection made in a widget the other way. Widget rows and model items share the same index, so a
 * row number can be handed to the model as it is. The showing_ flag keeps the two directions
 * apart.
 */
#include "compare_ui/SchemaMappingPage.h"

#include "app/AppContext.h"
#include "compare_ui/TRenameMappedItem.h"
#include "delta/DeltaOptions.h"
#include "schema/Schema.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Fixes the format, since a QLabel left on automatic detection would render text that looks
    // like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QListWidget* list(const char* name, QAbstractItemView::SelectionMode mode, QWidget* parent)
{
    auto* widget = new QListWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setSelectionMode(mode);
    // A list view gets its mouse events on the viewport, not on the widget itself, so the filter
    // has to sit there. The parent must be the page, whose eventFilter applies the mouse rules.
    widget->viewport()->installEventFilter(parent);
    return widget;
}

} // namespace

SchemaMappingPage::SchemaMappingPage(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), model_(*context.messages)
{
    setObjectName(QStringLiteral("MapSchema"));

    Label1 = wrappedLabel(QStringLiteral("You must map all schema and roles in the reference database to the actual "
                                         "ones in your working database.  You may leave un-mapped items in  your "
                                         "working database."),
                          this);
    Label2 = wrappedLabel(
        QStringLiteral("To map a schema or role, select an item from each list and click the \"Add\" button. To "
                       "remove any mapped pair, select the mapping in \"Mapped Items\" and click the \"Remove\" "
                       "button. "),
        this);
    labelLeft = new QLabel(QStringLiteral("Working Database"), this);
    // Single selection matches the model's rule that lbLeft holds at most one selected item; the
    // other two lists allow several.
    lbLeft = list("lbLeft", QAbstractItemView::SingleSelection, this);
    labelLeft->setBuddy(lbLeft);
    labelRight = new QLabel(QStringLiteral("Reference Database"), this);
    lbRight = list("lbRight", QAbstractItemView::ExtendedSelection, this);
    labelRight->setBuddy(lbRight);
    btnAddSchemaMapping = new QPushButton(QStringLiteral("Add"), this);
    btnAddSchemaMapping->setObjectName(QStringLiteral("btnAddSchemaMapping"));
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter could then
    // press it.
    btnAddSchemaMapping->setAutoDefault(false);
    btnRemoveSchemaMapping = new QPushButton(QStringLiteral("Remove"), this);
    btnRemoveSchemaMapping->setObjectName(QStringLiteral("btnRemoveSchemaMapping"));
    btnRemoveSchemaMapping->setAutoDefault(false);
    labelMapped = new QLabel(QStringLiteral("Mapped Items"), this);
    lbMapped = list("lbMapped", QAbstractItemView::ExtendedSelection, this);
    labelMapped->setBuddy(lbMapped);

    menuMappedItems = new QMenu(this);
    menuMappedItems->setObjectName(QStringLiteral("menuMappedItems"));
    auto action = [this](const char* name, const QString& caption, const QKeySequence& keys) {
        auto* item = menuMappedItems->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(keys);
        item->setShortcutContext(Qt::WidgetShortcut);
        // The action belongs to the list as well as to the menu. With Qt::WidgetShortcut its keys
        // work while lbMapped has the focus, even though the menu is closed, and leave the other
        // lists alone.
        lbMapped->addAction(item);
        return item;
    };
    miSelectAll1 = action("miSelectAll1", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A));
    miRemove1 = action("miRemove1", QStringLiteral("Remove"), QKeySequence(Qt::Key_Delete));
    miRename1 = action("miRename1", QStringLiteral("Rename"), QKeySequence(Qt::CTRL | Qt::Key_R));
    lbMapped->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* lists = new QGridLayout;
    lists->addWidget(labelLeft, 0, 0);
    lists->addWidget(labelRight, 0, 1);
    lists->addWidget(lbLeft, 1, 0);
    lists->addWidget(lbRight, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAddSchemaMapping);
    buttons->addWidget(btnRemoveSchemaMapping);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(lists, 3);
    layout->addLayout(buttons);
    layout->addWidget(labelMapped);
    layout->addWidget(lbMapped, 2);

    connect(btnAddSchemaMapping, &QPushButton::clicked, this, &SchemaMappingPage::btnAddSchemaMappingClick);
    connect(btnRemoveSchemaMapping, &QPushButton::clicked, this, &SchemaMappingPage::btnRemoveSchemaMappingClick);
    connect(miSelectAll1, &QAction::triggered, this, &SchemaMappingPage::miSelectAll1Click);
    connect(miRemove1, &QAction::triggered, this, &SchemaMappingPage::btnRemoveSchemaMappingClick);
    connect(miRename1, &QAction::triggered, this, &SchemaMappingPage::miRename1Click);
    // For a scroll area such as QListWidget the signal's position is in viewport coordinates,
    // hence the mapping through viewport() and not through the list.
    connect(lbMapped, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        menuMappedItemsPopup();
        menuMappedItems->exec(lbMapped->viewport()->mapToGlobal(at));
    });
    connect(lbLeft, &QListWidget::itemSelectionChanged, this, [this] { takeSelection(MappingList::Left); });
    connect(lbRight, &QListWidget::itemSelectionChanged, this, [this] { takeSelection(MappingList::Right); });
    connect(lbMapped, &QListWidget::itemSelectionChanged, this, [this] { takeSelection(MappingList::Mapped); });
    // The model is still empty here; this call gives the menu actions their first enabled states.
    showLists();
}

SchemaMappingPage::~SchemaMappingPage() = default;

QListWidget* SchemaMappingPage::listWidget(MappingList which) const
{
    switch (which) {
    case MappingList::Left:
        return lbLeft;
    case MappingList::Right:
        return lbRight;
    case MappingList::Mapped:
        return lbMapped;
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

void SchemaMappingPage::BuildLists(const schema::Database* working, const schema::Database* reference)
{
    model_.FillSchemaLists(working, reference);
    showLists();
}

void SchemaMappingPage::ResetSchemaMappings()
{
    model_.ResetSchemaMappings();
    showLists();
}

void SchemaMappingPage::BuildSchemaMapping(delta::DeltaOptions& options, std::wostream& log) const
{
    model_.BuildSchemaMapping(options, log);
}

// Rebuilds the rows in the model's order, which keeps row numbers equal to model indices. The new
// rows start unselected, so the selections are copied afterwards by showSelections, which also
// updates the menu.
void SchemaMappingPage::showLists()
{
    showing_ = true;
    auto fill = [](QListWidget* widget, const auto& items) {
        widget->clear();
        for (const auto& item : items)
            widget->addItem(QString::fromStdWString(item.text));
    };
    fill(lbLeft, model_.left());
    fill(lbRight, model_.right());
    fill(lbMapped, model_.mapped());
    showing_ = false;
    showSelections();
}

void SchemaMappingPage::showSelections()
{
    // setSelected emits itemSelectionChanged, which would run takeSelection in the middle of the
    // copy. With model rows 0 and 2 selected and none in the widget, selecting row 0 would clear
    // the model and store row 0 alone, and row 2 would then be read as unselected.
    showing_ = true;
    auto select = [](QListWidget* widget, const auto& items) {
        // Bounded by both sizes, so a widget and a model list of different length are never read
        // past the shorter one.
        for (int row = 0; row < widget->count() && static_cast<std::size_t>(row) < items.size(); ++row)
            widget->item(row)->setSelected(items[row].selected);
    };
    select(lbLeft, model_.left());
    select(lbRight, model_.right());
    select(lbMapped, model_.mapped());
    showing_ = false;
    menuMappedItemsPopup();
}

void SchemaMappingPage::takeSelection(MappingList which)
{
    // The change comes from the page's own copying, so the model already holds it.
    if (showing_)
        return;
    QListWidget* widget = listWidget(which);
    // Cleared first because the loop below only adds: a row the user has deselected would
    // otherwise stay selected in the model.
    model_.ClearSelection(which);
    for (int row = 0; row < widget->count(); ++row)
        if (widget->item(row)->isSelected())
            model_.Select(which, row, true);
    menuMappedItemsPopup();
}

void SchemaMappingPage::btnAddSchemaMappingClick()
{
    const bool changed = model_.btnAddSchemaMappingClick();
    // The lists are shown again whether or not the model reports a change, and before the signal,
    // so that its receivers find widgets and model in agreement.
    showLists();
    if (changed)
        emit mappingChanged();
}

// Serves the button, the menu item and the Delete key alike, as miRemove1 is connected to this
// slot too.
void SchemaMappingPage::btnRemoveSchemaMappingClick()
{
    const bool changed = model_.btnRemoveSchemaMappingClick();
    showLists();
    if (changed)
        emit mappingChanged();
}

void SchemaMappingPage::menuMappedItemsPopup()
{
    // Kept up to date with the selection, so that the shortcuts follow the same rules.
    const MappedItemsMenu menu = model_.menuMappedItemsPopup();
    miSelectAll1->setEnabled(menu.selectAll);
    miRemove1->setEnabled(menu.remove);
    miRename1->setEnabled(menu.rename);
}

void SchemaMappingPage::miSelectAll1Click()
{
    model_.miSelectAll1Click();
    // Only selections have changed, so the rows need no rebuilding.
    showSelections();
}

void SchemaMappingPage::miRename1Click()
{
    // The pointer refers to a pair owned by the model and is used again after the dialog closes,
    // so the pair must not be removed while the dialog is open. Its reference side must be
    // present, since its name is shown on the right.
    MappedPair* pair = model_.RenameTarget();
    if (pair == nullptr)
        return;
    TRenameMappedItem& dialog = TRenameMappedItem::Instance(context_, this);
    dialog.edLeftName->setText(QString::fromStdWString(pair->name.toString()));
    dialog.edRightName->setText(QString::fromStdWString(pair->reference->getName().toString()));
    // The names are looked up in the model at the time of each check, not copied when the dialog
    // opens.
    dialog.SetNameInUse([this](const std::wstring& name) { return model_.IsWorkingNameInUse(sql::Identifier(name)); });
    if (dialog.exec() == QDialog::Accepted) {
        // No mappingChanged here: a rename neither adds nor removes a pair, and whether the page
        // is finishable depends only on the right list being empty.
        model_.RenamePair(*pair, sql::Identifier(dialog.edLeftName->text().toStdWString()));
        showLists();
    }
}

// Lets the model judge a mouse press before the list sees it. Returning true stops the event, so
// the list keeps the selection the model has set; on false the list handles the press itself and
// any change of selection comes back through takeSelection.
bool SchemaMappingPage::eventFilter(QObject* watched, QEvent* event)
{
    // Qt delivers the second press of a double click as MouseButtonDblClick, so without it a quick
    // second click would bypass the model's rule.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (const MappingList which : {MappingList::Left, MappingList::Right, MappingList::Mapped}) {
            QListWidget* widget = listWidget(which);
            if (watched != widget->viewport())
                continue;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Every button other than left and right, such as the side buttons, is passed on as
            // Middle.
            const MappingMouseButton button = mouse->button() == Qt::LeftButton    ? MappingMouseButton::Left
                                              : mouse->button() == Qt::RightButton ? MappingMouseButton::Right
                                                                                   : MappingMouseButton::Middle;
            // The event was sent to the viewport, so its position is already in the coordinates
            // indexAt expects. A press below the last row gives an invalid index and becomes -1.
            const QModelIndex hit = widget->indexAt(mouse->position().toPoint());
            const bool handled = model_.MouseDown(which, button, hit.isValid() ? hit.row() : -1);
            showSelections();
            return handled;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvo
