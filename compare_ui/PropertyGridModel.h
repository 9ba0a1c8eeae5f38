// The rows of the differences view's property grid, without widgets: the heading, the layout, the row
// codes with their texts, and the column widths that only grow while one page is filled.
#pragma once

#include "app/CellLayout.h"
#include "compare_ui/NavState.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dbi {
class Number;
class Timestamp;
} // namespace dbi

namespace orvo::sql {
class Identifier;
}

namespace orvo::delta {
enum class DeltaState : int;
class SegmentAttributesDelta;
} // namespace orvo::delta

namespace orvo {

/// Which of the two layouts the grid holds.
enum class PropertyGridLayout { None, Property, Grant };

/// Bits 0 to 3 of a row code: the property's state.
inline constexpr int kRowStateMask = 15;

/// Bits 4 and 5 of a row code: how the value cells are drawn.
enum PropertyValueKind : int {
    pvkBoolean = 0,
    pvkNumber = 16,
    pvkText = 32,
    pvkMarkedText = 48,
};

/// Bits 6 and 7 of a row code of kind 48: the side drawn in italics.
inline constexpr int kNewValueItalic = 64;
inline constexpr int kOldValueItalic = 128;

/// Column widths of the property layout, the limits of widening and the sizes of every row.
inline constexpr int kPropertyColumnWidths[4] = {20, 50, 75, 75};
inline constexpr int kGrantColumnWidths[6] = {20, 80, 80, 50, 100, 100};
inline constexpr int kLabelWidthLimit = 150;
inline constexpr int kValueWidthLimit = 250;
inline constexpr int kWidenExtra = 15;
inline constexpr int kPropertyHeaderHeight = 22;
/// The grant layout's "Grant Option?" headers: the text starts this far right of the image's left edge.
inline constexpr int kGrantTextGap = 21;

struct PropertyGridRow {
    /// Column 0: the row code (property layout) or the state (grant layout).
    int code = 0;
    /// Columns 1 and up.
    std::vector<std::wstring> cells;

    /// The property's state, in either layout.
    delta::DeltaState state() const noexcept { return static_cast<delta::DeltaState>(code & kRowStateMask); }

    bool operator==(const PropertyGridRow&) const = default;
};

/// The width of a text on the grid's canvas.
using TextMeasure = std::function<int(const std::wstring&)>;

class PropertyGridModel {
public:
    /// measure gives text widths; presentationFlags are the view's (pfShowEquivalentProperties shows equal properties).
    explicit PropertyGridModel(TextMeasure measure, int presentationFlags = 0);

    void setPresentationFlags(int flags) noexcept { presentationFlags_ = flags; }
    int getPresentationFlags() const noexcept { return presentationFlags_; }

    // The heading above the grid.
    const std::wstring& getSchemaName() const noexcept { return schemaName_; }
    const std::wstring& getObjectName() const noexcept { return objectName_; }
    const std::wstring& getCaption() const noexcept { return caption_; }
    int getImageIndex() const noexcept { return imageIndex_; }

    PropertyGridLayout getLayout() const noexcept { return layout_; }
    /// Data rows only: row 1 of the grid is rows()[0].
    const std::vector<PropertyGridRow>& rows() const noexcept { return rows_; }
    const std::vector<int>& columnWidths() const noexcept { return widths_; }
    /// The header texts of the layout, column 0 included.
    std::vector<std::wstring> headerTexts() const;

    /// The property layout with one empty data row of code 32.
    void InitPropertyGrid(const std::wstring& schemaName, const std::wstring& objectName, const std::wstring& caption,
                          int imageIndex);
    /// Nothing for a property not compared, nor for an equal one while equal properties are hidden.
    void AddPropertyRow(const std::wstring& label, delta::DeltaState state, const std::wstring& oldText,
                        const std::wstring& newText, int flags);

    void AddStringRow(const std::wstring& label, bdt::Boolean differs, const std::string& oldValue,
                      const std::string& newValue);
    void AddIdentifierRow(const std::wstring& label, bdt::Boolean differs, const sql::Identifier& oldValue,
                          const sql::Identifier& newValue);
    void AddMarkedIdentifierRow(const std::wstring& label, bdt::Boolean differs, const sql::Identifier& oldValue,
                                bool oldMarked, const sql::Identifier& newValue, bool newMarked);
    void AddWStringRow(const std::wstring& label, bdt::Boolean differs, const std::wstring& oldValue,
                       const std::wstring& newValue);
    void AddTextRow(const std::wstring& label, bdt::Boolean differs, const wchar_t* oldValue, const wchar_t* newValue);
    void AddNumberRow(const std::wstring& label, bdt::Boolean differs, const dbi::Number& oldValue,
                      const dbi::Number& newValue);
    void AddTimestampRow(const std::wstring& label, bdt::Boolean differs, const dbi::Timestamp& oldValue,
                         const dbi::Timestamp& newValue);
    void AddLongRow(const std::wstring& label, bdt::Boolean differs, const bdt::Long& oldValue,
                    const bdt::Long& newValue);
    void AddNIntegerRow(const std::wstring& label, bdt::Boolean differs, const bdt::NInteger& oldValue,
                        const bdt::NInteger& newValue);
    void AddLongValueRow(const std::wstring& label, bdt::Boolean differs, long oldValue, long newValue);
    void AddNullableBoolRow(const std::wstring& label, bdt::Boolean differs, bdt::Boolean oldValue,
                            bdt::Boolean newValue);
    void AddBoolRow(const std::wstring& label, bdt::Boolean differs, bool oldValue, bool newValue);

    /// The block attribute, storage and tablespace rows; suffix, when not null, ends every label.
    void ShowStorage(const delta::SegmentAttributesDelta* segmentAttributesDelta, const wchar_t* labelSuffix);

    /// The grant layout with rowCount data rows (at least one), all empty.
    void InitGrantsGrid(const std::wstring& schemaName, const std::wstring& objectName, const std::wstring& caption,
                        int imageIndex, int rowCount);
    /// Writes data row row (1 and up) of the grant layout.
    void SetGrantRow(int row, delta::DeltaState state, const std::wstring& grantor, const std::wstring& grantee,
                     const std::wstring& privilege, int oldGrantOption, int newGrantOption);
    /// Widens a column for a text, as the rows do: to the text's width + 15, at most limit; never narrower.
    void WidenColumn(std::size_t column, const std::wstring& text, int limit);

    // Value texts.
    static std::wstring numberText(const dbi::Number& value);
    static std::wstring timestampText(const dbi::Timestamp& value);
    static std::wstring longText(const bdt::Long& value);
    static std::wstring nintegerText(const bdt::NInteger& value);
    static std::wstring longValueText(long value);
    static std::wstring booleanText(bdt::Boolean value);

private:
    /// False when a typed row gives no row; else the state it is shown with.
    bool typedRowState(bdt::Boolean differs, delta::DeltaState& state) const;
    void widen(std::size_t column, const std::wstring& text, int limit);
    void setHeading(const std::wstring& schemaName, const std::wstring& objectName, const std::wstring& caption,
                    int imageIndex);

    TextMeasure measure_;
    int presentationFlags_;
    std::wstring schemaName_;
    std::wstring objectName_;
    std::wstring caption_ = L"Properties";
    int imageIndex_ = -1;
    PropertyGridLayout layout_ = PropertyGridLayout::None;
    std::vector<PropertyGridRow> rows_;
    std::vector<int> widths_;
};

/// The colour of a cell's text, as 0xRRGGBB (never a BGR value).
/// The colour of a state's texts: extra green, absent red, not equal blue, else black; selected cells use the
/// selection's colour, which the caller knows, so the result is then empty.
std::optional<CellColour> stateColour(delta::DeltaState state, bool selected);

/// Where a cell text of the property grid goes: left, centred or right within margin 5, "#" for a right
/// text without room; nothing for a cell too small to paint. topOffset 0 counts as 2.
struct PropertyCellText {
    CellTextPlacement placement;
    int top = 0;
};
std::optional<PropertyCellText> placePropertyCellText(int cellWidth, int cellHeight, int textWidth, int charCount,
                                                      CellAlign align, int topOffset);

/// The image index of ilDeltaChecks for a boolean cell, or -1 for nothing ("-1").
int deltaCheckImage(delta::DeltaState state, int value);

/// A 16-pixel image's offset in a cell of the given width or height: centred, or 0 when it does not fit.
int centredImageOffset(int extent);

} // namespace orvo
