/*
 * Builds the options page out of the descriptors in the option model and keeps its widgets in step
 * with that model. The constructor creates the pages, the footer and the tree, copies the model's
 * state to them, and then installs callbacks that call the sync methods on later changes. User
 * clicks travel the other way: a handler passes the click to the model, and the widget takes its
 * state from what the model reports. Widgets are found through vectors that use the same indices
 * as the model's boxes, panels and tree nodes, so those orders must match.
 */
#include "compare_ui/CompareOptionsPageWidget.h"

#include "app/CommonResources.h"
#include "app/MessageService.h"
#include "compare_ui/OptionCheckBox.h"
#include "foundation/HelpContexts.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <string_view>

namespace orvo {
namespace {

constexpr int kIndent = 20;

QString text(const wchar_t* value)
{
    return value == nullptr ? QString() : QString::fromWCharArray(value);
}

/// A button caption: an ampersand is shown, not taken as a mnemonic.
QString caption(const wchar_t* value)
{
    return text(value).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Tells whether an item belongs directly to the container being filled. A null container stands
// for the page itself and takes the items of that page that name no container. A named container
// is matched by name alone, without looking at the page, so a name used on two pages would collect
// the items of both.
bool holds(const wchar_t* container, OptionsPageId page, const wchar_t* itemContainer, OptionsPageId itemPage)
{
    if (container == nullptr)
        return itemContainer == nullptr && itemPage == page;
    return itemContainer != nullptr && std::wstring_view(container) == itemContainer;
}

Qt::CheckState checkState(int state)
{
    return state == OptionBoxModel::kChecked  ? Qt::Checked
           : state == OptionBoxModel::kGrayed ? Qt::PartiallyChecked
                                              : Qt::Unchecked;
}

} // namespace

CompareOptionsPageWidget::CompareOptionsPageWidget(MessageService& messages, const CommonResources& resources,
                                                   QWidget* parent)
    : QWidget(parent), messages_(messages), resources_(resources)
{
    setObjectName(QStringLiteral("CompareOptionsPage"));
    // Sized before anything is built, because the build methods store each widget at its model
    // index. An entry stays null until its widget exists, and the sync methods skip null entries.
    boxWidgets_.resize(model_.boxes().size(), nullptr);
    panelWidgets_.resize(model_.panels().size(), nullptr);

    auto* layout = new QVBoxLayout(this);
    lblHeading = new QLabel(QStringLiteral("Check those items that you wish to be included in the comparison."), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(lblHeading);

    auto* body = new QHBoxLayout;
    tvMain = new QTreeWidget(this);
    tvMain->setObjectName(QStringLiteral("tvMain"));
    tvMain->setHeaderHidden(true);
    tvMain->setColumnCount(1);
    tvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMain->setFixedWidth(190);
    body->addWidget(tvMain);
    nbCompareOpts = new QStackedWidget(this);
    nbCompareOpts->setObjectName(QStringLiteral("nbCompareOpts"));
    body->addWidget(nbCompareOpts, 1);
    layout->addLayout(body, 1);

    // The pages are created in the order of their ids, which lets page() use the id as an index
    // into pages_.
    for (int index = 0; index < kOptionsPageCount; ++index) {
        QWidget* built = buildPage(static_cast<OptionsPageId>(index));
        pages_.push_back(built);
        nbCompareOpts->addWidget(built);
    }
    // These lookups have to follow the loop, since the tab widgets come into being while their
    // pages are filled.
    pcTabOptions = qobject_cast<QTabWidget*>(panelWidgets_[model_.panel(L"pcTabOptions").index]);
    pcConstraints = qobject_cast<QTabWidget*>(panelWidgets_[model_.panel(L"pcConstraints").index]);

    // The check box has a line of its own: beside the two buttons the wizard's width cuts its label short.
    cbEnforceSyncOptions = qobject_cast<OptionCheckBox*>(buildControl(model_.box(L"cbEnforceSyncOptions")));
    cbEnforceSyncOptions->setParent(this);
    layout->addWidget(cbEnforceSyncOptions);
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    btnReloadOptions = new QPushButton(QStringLiteral("Reload Options"), this);
    btnReloadOptions->setObjectName(QStringLiteral("btnReloadOptions"));
    footer->addWidget(btnReloadOptions);
    btnSaveOptions = new QPushButton(QStringLiteral("Save Options"), this);
    btnSaveOptions->setObjectName(QStringLiteral("btnSaveOptions"));
    footer->addWidget(btnSaveOptions);
    layout->addLayout(footer);

    buildTree();

    // The first synchronisation is done by hand, as the callbacks are installed only below. Every
    // box and panel widget must exist by now, because a tab is shown or hidden through the tab
    // widget that holds it.
    for (const OptionBoxModel::Box& box : model_.boxes())
        syncBox(box);
    for (const OptionBoxModel::Panel& panel : model_.panels())
        syncPanel(panel);
    model_.onBoxChanged = [this](const OptionBoxModel::Box& box) { syncBox(box); };
    model_.onPanelChanged = [this](const OptionBoxModel::Panel& panel) { syncPanel(panel); };
    model_.onActiveTabChanged = [this](const OptionBoxModel::Panel& tab) {
        auto* tabs = qobject_cast<QTabWidget*>(panelWidgets_[model_.panel(tab.desc->container).index]);
        if (tabs == nullptr)
            return;
        // Without the blocker, setCurrentWidget would emit currentChanged, and the handler
        // connected in fillContainer would send the model's own change back to it as a user's
        // choice.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentWidget(panelWidgets_[tab.index]);
    };
    model_.tree().onStateImageChanged = [this](int node) { syncNode(node); };
}

// The widget vectors are declared after the model and so are destroyed before it. Clearing the
// callbacks first keeps a late model change from reaching a sync method that would read a vector
// already gone.
CompareOptionsPageWidget::~CompareOptionsPageWidget()
{
    model_.onBoxChanged = nullptr;
    model_.onPanelChanged = nullptr;
    model_.onActiveTabChanged = nullptr;
    model_.tree().onStateImageChanged = nullptr;
}

void CompareOptionsPageWidget::buildTree()
{
    tvMain->setIconSize(QSize(16, 16));
    // Parents come before their children in the model's tree, so the parent item is already in
    // nodes_ when a child asks for it. Pushing in the same order keeps each item at the index of
    // its node.
    for (const CompareOptionsTree::Node& node : model_.tree().nodes()) {
        QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(tvMain)
                                                : new QTreeWidgetItem(nodes_[static_cast<std::size_t>(node.parent)]);
        item->setText(0, text(node.text));
        nodes_.push_back(item);
    }
    for (std::size_t node = 0; node < nodes_.size(); ++node)
        syncNode(static_cast<int>(node));
    // As wide as its deepest, longest caption beside its state image, so that no caption is cut.
    const QFontMetrics metrics(tvMain->font());
    int widest = 0;
    for (const QTreeWidgetItem* item : nodes_) {
        int depth = 1;
        for (const QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
            ++depth;
        // With an indentation of 20, a 16 pixel icon and a caption 100 pixels wide, a node at
        // depth 3 needs 3 * 20 + 16 + 100 = 176 pixels.
        widest = std::max(widest, depth * tvMain->indentation() + tvMain->iconSize().width() +
                                      metrics.horizontalAdvance(item->text(0)));
    }
    // Room for the frame on both sides, a vertical scroll bar and some slack of four average
    // characters. The width set in the constructor remains the lower bound, so short captions do
    // not narrow the tree.
    const int chrome = 2 * tvMain->frameWidth() + tvMain->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       4 * metrics.averageCharWidth();
    tvMain->setFixedWidth(std::max(tvMain->width(), widest + chrome));
    // Connected last, so that nothing done while the tree is being filled runs tvMainChange.
    connect(tvMain, &QTreeWidget::currentItemChanged, this, &CompareOptionsPageWidget::tvMainChange);
}

QWidget* CompareOptionsPageWidget::buildPage(OptionsPageId id)
{
    auto* built = new QWidget;
    auto* heading = new QLabel(text(optionsPageHeading(id)), built);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    fillContainer(built, id, nullptr, heading);
    return built;
}

// Creates the widget of one box without a parent, which it gets from the caller or from the layout
// it is put in, and records it under the box's index. The click handlers capture that index and
// look the box up again at each click. A radio group is only a frame here; its items carry the
// clicks.
QWidget* CompareOptionsPageWidget::buildControl(const OptionBoxModel::Box& box)
{
    const OptionControlDesc& desc = *box.desc;
    const std::size_t index = box.index;
    QWidget* widget = nullptr;
    switch (desc.type) {
    case OptionControlType::CheckBox: {
        auto* check = new OptionCheckBox(caption(desc.caption));
        check->clickHandler = [this, index] { model_.click(model_.boxes()[index]); };
        widget = check;
        break;
    }
    case OptionControlType::RadioButton:
    case OptionControlType::RadioItem: {
        auto* radio = new QRadioButton(caption(desc.caption));
        // The clicked signal comes from the user's action and not from setChecked, so syncBox can
        // set the button without causing another model click.
        connect(radio, &QRadioButton::clicked, this, [this, index] { model_.click(model_.boxes()[index]); });
        widget = radio;
        break;
    }
    case OptionControlType::RadioGroup:
        widget = new QGroupBox(text(desc.caption));
        break;
    }
    widget->setObjectName(text(desc.name));
    boxWidgets_[index] = widget;
    return widget;
}

// Collects the container's boxes and panels into numbered rows, then lays the rows out from top to
// bottom. Radio groups, group boxes and tabs are filled by calling this method again with their
// own name as the container. A heading is passed only for a whole page, whose row 0 is merged with
// it.
void CompareOptionsPageWidget::fillContainer(QWidget* widget, OptionsPageId id, const wchar_t* container,
                                             QWidget* heading)
{
    struct Row {
        std::map<int, QWidget*> controls;
        bool indent = false;
        QWidget* panel = nullptr;
    };
    // The maps sort by row and column number, so the order of the descriptors in the model does
    // not matter. A row keeps one control per column and one panel; a second one with the same
    // numbers would replace the first, so the positions must be unique within a container.
    std::map<int, Row> rows;
    QButtonGroup* group = nullptr;

    for (const OptionBoxModel::Box& box : model_.boxes()) {
        const OptionControlDesc& desc = *box.desc;
        if (desc.page == OptionsPageId::Footer || !holds(container, id, desc.container, desc.page))
            continue;
        QWidget* control = buildControl(box);
        if (desc.type == OptionControlType::RadioGroup)
            fillContainer(control, id, desc.name, nullptr);
        if (desc.type == OptionControlType::RadioButton || desc.type == OptionControlType::RadioItem) {
            // One exclusive group per container: the mode buttons, the items of a radio group.
            if (group == nullptr)
                group = new QButtonGroup(this);
            group->addButton(qobject_cast<QAbstractButton*>(control));
        }
        Row& row = rows[desc.row];
        row.controls[desc.column] = control;
        row.indent = row.indent || desc.indent;
    }
    for (const OptionBoxModel::Panel& panel : model_.panels()) {
        const OptionPanelDesc& desc = *panel.desc;
        // Tabs are passed over here because they are built below, together with the tab widget
        // that contains them.
        if (desc.type == OptionPanelType::Tab || !holds(container, id, desc.container, desc.page))
            continue;
        QWidget* built = nullptr;
        if (desc.type == OptionPanelType::GroupBox) {
            built = new QGroupBox(text(desc.caption));
            fillContainer(built, id, desc.name, nullptr);
        } else {
            auto* tabs = new QTabWidget;
            for (const OptionBoxModel::Panel& tab : model_.panels()) {
                if (tab.desc->type != OptionPanelType::Tab ||
                    !holds(desc.name, id, tab.desc->container, tab.desc->page))
                    continue;
                auto* tabPage = new QWidget;
                tabPage->setObjectName(text(tab.desc->name));
                fillContainer(tabPage, id, tab.desc->name, nullptr);
                tabs->addTab(tabPage, text(tab.desc->caption));
                panelWidgets_[tab.index] = tabPage;
                // Each tab adds its own connection, and only the one whose page has become current
                // tells the model. Connecting after addTab matters for the first tab: adding it
                // makes it current and emits the signal before anyone listens, so building does
                // not count as a choice of tab.
                connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, index = tab.index](int current) {
                    if (tabs->widget(current) == panelWidgets_[index])
                        model_.setActiveTab(model_.panels()[index]);
                });
            }
            built = tabs;
        }
        built->setObjectName(text(desc.name));
        panelWidgets_[panel.index] = built;
        rows[desc.row].panel = built;
    }

    // Boxes beside others (the Orphans boxes) line up in one column.
    int firstColumnWidth = 0;
    // Picks the rows with at least two controls, leaving out the heading row of a page. If the
    // first controls of two such rows want 90 and 120 pixels, both get a minimum of 120 and the
    // second column starts at the same place.
    const auto beside = [heading](int number, const Row& row) {
        return row.controls.size() > 1 && (heading == nullptr || number != 0);
    };
    for (const auto& [number, row] : rows)
        if (beside(number, row))
            firstColumnWidth = std::max(firstColumnWidth, row.controls.begin()->second->sizeHint().width());
    for (const auto& [number, row] : rows)
        if (beside(number, row))
            row.controls.begin()->second->setMinimumWidth(firstColumnWidth);

    auto* layout = new QVBoxLayout(widget);
    // A panel's note is added before the rows and therefore stands above them. Pages are left out,
    // since they have no container name.
    if (container != nullptr && heading == nullptr) {
        for (const OptionBoxModel::Panel& panel : model_.panels())
            if (panel.desc->note != nullptr && std::wstring_view(panel.desc->name) == container) {
                auto* note = new QLabel(text(panel.desc->note), widget);
                note->setWordWrap(true);
                layout->addWidget(note);
            }
    }
    if (heading != nullptr) {
        // The kind's include box (or the group's master) stands left of the heading.
        auto* headingRow = new QHBoxLayout;
        if (const auto first = rows.find(0); first != rows.end()) {
            for (const auto& [column, control] : first->second.controls)
                headingRow->addWidget(control);
            // Row 0 is finished once its controls stand beside the heading. Only its controls are
            // carried over, so the panels of a page need row 1 or higher.
            rows.erase(first);
        }
        headingRow->addWidget(heading);
        headingRow->addStretch(1);
        layout->addLayout(headingRow);
    }
    for (const auto& [number, row] : rows) {
        if (!row.controls.empty()) {
            // A row whose boxes are all hidden is empty, so the layout closes its gap.
            auto* line = new QHBoxLayout;
            if (row.indent)
                line->addSpacing(kIndent);
            for (const auto& [column, control] : row.controls)
                line->addWidget(control);
            line->addStretch(1);
            layout->addLayout(line);
        }
        if (row.panel != nullptr)
            layout->addWidget(row.panel);
    }
    // Pages and tab pages take up spare height at the bottom, which keeps their rows together at
    // the top. A group box gets no stretch and stays as tall as its contents ask for.
    if (qobject_cast<QGroupBox*>(widget) == nullptr)
        layout->addStretch(1);
}

// Copies check state, enabling and visibility from the model to the widget. Signals are blocked
// while the check state is set, so listeners do not take the update for a change by the user. A
// radio group matches neither cast and only gets the last two.
void CompareOptionsPageWidget::syncBox(const OptionBoxModel::Box& box)
{
    QWidget* widget = boxWidgets_[box.index];
    if (widget == nullptr)
        return;
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        const QSignalBlocker blocker(check);
        check->setCheckState(checkState(box.state));
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        const QSignalBlocker blocker(radio);
        if (box.state == OptionBoxModel::kChecked) {
            // The exclusive group unchecks the previous button by itself. If that button's own
            // change arrives later, it is already off and the branch below has nothing to do.
            radio->setChecked(true);
        } else if (radio->isChecked()) {
            // An exclusive group keeps its checked button; let go of it for the moment.
            QButtonGroup* group = radio->group();
            if (group != nullptr)
                group->setExclusive(false);
            radio->setChecked(false);
            if (group != nullptr)
                group->setExclusive(true);
        }
    }
    widget->setEnabled(box.enabled);
    widget->setHidden(!box.visible);
}

void CompareOptionsPageWidget::syncPanel(const OptionBoxModel::Panel& panel)
{
    QWidget* widget = panelWidgets_[panel.index];
    if (widget == nullptr)
        return;
    // A tab is hidden through its tab widget, which removes the entry from the tab bar as well;
    // hiding the page alone would leave the entry there.
    if (panel.desc->type == OptionPanelType::Tab) {
        auto* tabs = qobject_cast<QTabWidget*>(panelWidgets_[model_.panel(panel.desc->container).index]);
        if (tabs != nullptr)
            tabs->setTabVisible(tabs->indexOf(widget), panel.shown);
        return;
    }
    widget->setHidden(!panel.shown);
}

void CompareOptionsPageWidget::syncNode(int node)
{
    const int image = model_.tree().nodes()[static_cast<std::size_t>(node)].stateImage;
    const auto& images = resources_.ilCompareTree;
    // An image of -1, or one beyond the end of the list, clears the icon.
    nodes_[static_cast<std::size_t>(node)]->setIcon(0, image >= 0 && static_cast<std::size_t>(image) < images.size()
                                                           ? images[static_cast<std::size_t>(image)]
                                                           : QIcon());
}

// Finds the index of the current item, asks the model what selecting it means and carries out the
// answer. Without a current item the model is given -1.
void CompareOptionsPageWidget::tvMainChange()
{
    QTreeWidgetItem* current = tvMain->currentItem();
    int node = -1;
    for (std::size_t index = 0; index < nodes_.size(); ++index)
        if (nodes_[index] == current)
            node = static_cast<int>(index);
    const OptionBoxModel::NodeSelection selection = model_.selectTreeNode(node);
    switch (selection.action) {
    case OptionBoxModel::NodeAction::ShowPage:
        nbCompareOpts->setCurrentWidget(page(selection.page));
        break;
    case OptionBoxModel::NodeAction::KeepPage:
        break;
    case OptionBoxModel::NodeAction::RefuseConstraints:
        messages_.show(MessageType::Information, OptionBoxModel::kConstraintsNeedTables, mbOK, kHelpValidation);
        // Moving the selection emits currentItemChanged, so this method runs again, nested, for
        // the first node, and that run settles which page is shown.
        tvMain->setCurrentItem(nodes_.front());
        tvMain->setFocus();
        break;
    }
}

void CompareOptionsPageWidget::ShowFirstNode()
{
    tvMain->expandAll();
    // Setting the item that is already current emits no signal, so the handler is called directly
    // to have the page chosen in that case too.
    if (tvMain->currentItem() == nodes_.front())
        tvMainChange();
    else
        tvMain->setCurrentItem(nodes_.front());
    tvMain->setFocus();
}

void CompareOptionsPageWidget::ReadOptionsPage(delta::CompareOptions& options) const
{
    model_.ReadOptionsPage(options);
}

void CompareOptionsPageWidget::WriteOptionsPage(const delta::CompareOptions& options)
{
    model_.WriteOptionsPage(options);
}

bool CompareOptionsPageWidget::GetEnforceSyncOptions() const
{
    return model_.box(L"cbEnforceSyncOptions").isChecked();
}

// The result is also null for a box the model knows but for which no widget was built.
QWidget* CompareOptionsPageWidget::control(std::wstring_view name) const
{
    const OptionBoxModel::Box* box = model_.findBox(name);
    return box == nullptr ? nullptr : boxWidgets_[box->index];
}

QWidget* CompareOptionsPageWidget::page(OptionsPageId id) const
{
    const auto index = static_cast<std::size_t>(id);
    return index < pages_.size() ? pages_[index] : nullptr;
}

} // namespace orvo
