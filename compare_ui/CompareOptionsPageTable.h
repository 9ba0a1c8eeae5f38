// The controls of the compare options page: where each one sits, how it starts and the option it maps.
#pragma once

#include <cstdint>
#include <span>

namespace orvo {

/// The pages of the options notebook, in notebook order.
enum class OptionsPageId : std::uint8_t {
    CommonProperties,
    LinkageTypes,
    Directories,
    Libraries,
    DatabaseLinks,
    Synonyms,
    Sequences,
    ProgramUnits,
    UserDefinedTypes,
    Packages,
    Procedures,
    Triggers,
    DatasetTypes,
    Tables,
    Views,
    MaterializedViews,
    Constraints,
    /// Not a notebook page: the row below the notebook.
    Footer,
};

/// The notebook pages, `Footer` excluded.
inline constexpr int kOptionsPageCount = 17;

enum class OptionControlType : std::uint8_t { CheckBox, RadioButton, RadioGroup, RadioItem };

enum class OptionValueKind : std::uint8_t {
    None,
    /// Checked is true.
    Flag,
    /// An "ignore" setting, whose file attribute holds the opposite; checked is true.
    NegatedFlag,
    /// The kind's Grants box: 0 unchecked, else 1 or -1 by its Grant Option box.
    Grants,
    GrantOption,
    /// A constraint kind box: 0 unchecked, else 2 with its Orphans box checked, 1 without.
    ConstraintInclude,
    ConstraintOrphans,
    /// `cbIndexes`: "table-indexes" with `cbOrphanedIndexes` as for constraints, and "cluster-indexes".
    TableIndexes,
    IndexOrphans,
    /// A bit-set master: 0 unchecked, else the OR of the bits of its checked bit boxes.
    BitSetMaster,
    BitSetBit,
    /// A radio button that selects the code comparison mode `arg`.
    CodeCompareMode,
    /// The item index of a radio group; outside 0..2 gives 0.
    CodeCompareSpaces,
};

struct OptionValueDesc {
    OptionValueKind kind;
    /// The accessor stem of the option's `delta::CompareOptionDesc`; null for `None`.
    const wchar_t* stem;
    /// The bit of a `BitSetBit`, the mode of a `CodeCompareMode`, else 0.
    int arg;
    /// The second option a control feeds (`cbIndexes`: "cluster-indexes"); written, never read back.
    const wchar_t* alsoStem;
};

enum class OptionPanelType : std::uint8_t { GroupBox, TabControl, Tab };

/// A group box, page control or tab of the page. Panels and control rows share the row numbers of
/// their container, so that a hidden panel closes its gap as a hidden box does.
struct OptionPanelDesc {
    const wchar_t* name;
    OptionPanelType type;
    /// The group title or tab text.
    const wchar_t* caption;
    OptionsPageId page;
    /// The panel or radio group that holds it; null: the page itself.
    const wchar_t* container;
    std::uint8_t row;
    /// A line of text above the panel's rows; null for none.
    const wchar_t* note;
    /// Shown at first: as the rules of their boxes show them for the boxes' initial states.
    bool shown;
};

struct OptionControlDesc {
    const wchar_t* name;
    OptionControlType type;
    /// Null: no caption.
    const wchar_t* caption;
    OptionsPageId page;
    /// The panel or radio group that holds it; null: the page itself, where row 0 is the heading's row.
    const wchar_t* container;
    std::uint8_t row;
    /// Controls of one row stand side by side in column order.
    std::uint8_t column;
    bool indent;
    /// 0 unchecked, 1 checked (selected).
    std::uint8_t initial;
    bool hidden;
    bool disabled;
    OptionValueDesc value;
};

/// The notebook page's caption, which the tree node of the page also shows.
const wchar_t* optionsPageCaption(OptionsPageId page) noexcept;
/// The large heading of a page.
const wchar_t* optionsPageHeading(OptionsPageId page) noexcept;

/// Every control of the page: `cbEnforceSyncOptions` first, then page by page, then the controls without an
/// option of their own.
std::span<const OptionControlDesc> getOptionControlDescs() noexcept;
/// Every group box, page control and tab, parents before their children.
std::span<const OptionPanelDesc> getOptionPanelDescs() noexcept;

} // namespace orvo
