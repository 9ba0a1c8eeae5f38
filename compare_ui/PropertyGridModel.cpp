/*
 * Builds the rows, texts and column widths of a grid that sets old values beside new ones or lists
 * grants. An Init call chooses the layout and drops earlier rows and widths, so it must come
 * before rows are added. A typed Add method asks typedRowState whether the property gets a row,
 * turns both values into text and hands them to AddPropertyRow, which packs state and value kind
 * into one code and widens the columns. Grant rows skip this path: they are allocated up front and
 * filled by number. The free functions at the end work out colours, text positions and image
 * indexes for cells.
 */
#include "compare_ui/PropertyGridModel.h"

#include "compare_ui/DeltaViewModel.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "delta/SegmentAttributesDelta.h"
#include "foundation/sql/Identifier.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/BlockAttributes.h"
#include "schema/Storage.h"

#include <algorithm>
#include <cwchar>

namespace orvo {

namespace {

// Equals pvkText with state bits of zero, so the placeholder row reads as a text row.
constexpr int kEmptyRowCode = 32;
constexpr int kDefaultTop = 2;

const dbi::GregorianCalendar& sharedCalendar()
{
    // Built on the first call and then shared by all timestamp texts; the language makes this
    // initialization thread-safe.
    static const dbi::GregorianCalendar calendar;
    return calendar;
}

std::wstring decimalText(long value)
{
    // Locale-free: swprintf with %ld writes no grouping and ASCII digits.
    wchar_t buffer[24];
    // The longest 64-bit value, -9223372036854775808, takes 20 characters and a terminator, so 24
    // are enough.
    std::swprintf(buffer, std::size(buffer), L"%ld", value);
    return buffer;
}

std::wstring gridIdentifierText(const sql::Identifier& identifier)
{
    return identifier.toString();
}

// A null suffix leaves the label as it is, so callers without a suffix need no case of their own.
std::wstring withSuffix(const wchar_t* label, const wchar_t* suffix)
{
    std::wstring text = label;
    if (suffix)
        text += suffix;
    return text;
}

} // namespace

PropertyGridModel::PropertyGridModel(TextMeasure measure, int presentationFlags)
    : measure_(std::move(measure)), presentationFlags_(presentationFlags)
{
}

// The order must match the cells: header c stands over cells[c - 1], as column 0 holds the row
// code. The counts, four and six, match the width tables of the two layouts. Without a layout the
// list is empty.
std::vector<std::wstring> PropertyGridModel::headerTexts() const
{
    switch (layout_) {
    case PropertyGridLayout::Property:
        return {L"1", L"Property", L"Old Value", L"New Value"};
    case PropertyGridLayout::Grant:
        return {L"0", L"Granted By", L"Granted To", L"Privilege", L"Grant Option?", L"Grant Option?"};
    case PropertyGridLayout::None:
        break;
    }
    return {};
}

void PropertyGridModel::setHeading(const std::wstring& schemaName, const std::wstring& objectName,
                                   const std::wstring& caption, int imageIndex)
{
    schemaName_ = schemaName;
    objectName_ = objectName;
    caption_ = caption;
    imageIndex_ = imageIndex;
}

void PropertyGridModel::InitPropertyGrid(const std::wstring& schemaName, const std::wstring& objectName,
                                         const std::wstring& caption, int imageIndex)
{
    setHeading(schemaName, objectName, caption, imageIndex);
    layout_ = PropertyGridLayout::Property;
    // The placeholder keeps the grid at one data row even when no property qualifies. Its empty
    // label is the mark by which AddPropertyRow recognises and replaces it.
    rows_.assign(1, PropertyGridRow{kEmptyRowCode, {L"", L"", L""}});
    // Starting again from the fixed widths keeps a long text on the previous page from widening
    // this one.
    widths_.assign(std::begin(kPropertyColumnWidths), std::end(kPropertyColumnWidths));
}

void PropertyGridModel::InitGrantsGrid(const std::wstring& schemaName, const std::wstring& objectName,
                                       const std::wstring& caption, int imageIndex, int rowCount)
{
    setHeading(schemaName, objectName, caption, imageIndex);
    layout_ = PropertyGridLayout::Grant;
    // The maximum is taken before the cast, so a zero or negative rowCount gives one row and not a
    // huge unsigned size. The rows are all made here because SetGrantRow only overwrites and never
    // appends.
    rows_.assign(static_cast<std::size_t>(std::max(rowCount, 1)), PropertyGridRow{0, {L"", L"", L"", L"", L""}});
    widths_.assign(std::begin(kGrantColumnWidths), std::end(kGrantColumnWidths));
    // The two option columns fit their header, image and text, in the grid's own font.
    const std::wstring optionHeader = headerTexts()[4];
    // Both option columns carry the same header, so one text serves for both. A header 80 wide
    // needs 80 + 21 + 15 = 116, which replaces the default 100; one 60 wide needs 96 and leaves
    // 100. No upper limit applies here. The layout must already be Grant, since headerTexts
    // depends on it.
    for (const std::size_t column : {std::size_t{4}, std::size_t{5}})
        widths_[column] = std::max(widths_[column], measure_(optionHeader) + kGrantTextGap + kWidenExtra);
}

void PropertyGridModel::SetGrantRow(int row, delta::DeltaState state, const std::wstring& grantor,
                                    const std::wstring& grantee, const std::wstring& privilege, int oldGrantOption,
                                    int newGrantOption)
{
    // Rows count from 1, and a number outside the allocated rows is ignored. The test for row < 1
    // comes before the cast, which would turn a negative number into a large one.
    if (layout_ != PropertyGridLayout::Grant || row < 1 || static_cast<std::size_t>(row) > rows_.size())
        return;
    // The code is the bare state, without the kind bits of a property row. Both options are kept
    // as decimal text, like the other cells.
    rows_[static_cast<std::size_t>(row) - 1] =
        PropertyGridRow{static_cast<int>(state),
                        {grantor, grantee, privilege, decimalText(oldGrantOption), decimalText(newGrantOption)}};
}

// The column must exist, as it is not checked here; WidenColumn does that for outside callers.
// With width 50 and limit 150, a text measuring 60 gives 75, and one measuring 140 wants 155 and
// gets 150.
void PropertyGridModel::widen(std::size_t column, const std::wstring& text, int limit)
{
    int& width = widths_[column];
    // A column already at or past the limit is left alone, so a smaller limit cannot shrink it.
    if (width >= limit)
        return;
    const int wanted = measure_(text) + kWidenExtra;
    if (width < wanted)
        width = std::min(wanted, limit);
}

void PropertyGridModel::WidenColumn(std::size_t column, const std::wstring& text, int limit)
{
    // Before the first Init call there are no widths, so every column number is rejected here.
    if (column < widths_.size())
        widen(column, text, limit);
}

// Rows appear in the order of the calls. The filter runs when a row is added, so changing the
// presentation flags later neither hides nor reveals rows already in the grid.
void PropertyGridModel::AddPropertyRow(const std::wstring& label, delta::DeltaState state, const std::wstring& oldText,
                                       const std::wstring& newText, int flags)
{
    if (layout_ != PropertyGridLayout::Property || state == delta::DeltaState::NotCompared)
        return;
    // Typed rows have passed the same test in typedRowState; it is repeated for callers that come
    // here directly with a state.
    if (state == delta::DeltaState::Equal && (presentationFlags_ & pfShowEquivalentProperties) == 0)
        return;
    // The state has to fit in bits 0 to 3, or it would spill into the kind. A state of value 3 in
    // a number row gives 3 | 16 = 19, and 19 & 15 gives the 3 back.
    PropertyGridRow row{static_cast<int>(state) | flags, {label, oldText, newText}};
    // The first real row takes the placeholder's place. A lone row with an empty label looks just
    // like the placeholder, so the next row would overwrite it; labels should not be empty.
    if (rows_.size() == 1 && rows_[0].cells[0].empty())
        rows_[0] = std::move(row);
    else
        rows_.push_back(std::move(row));
    widen(1, label, kLabelWidthLimit);
    // pvkBoolean is 0, so boolean rows without other flags do not widen the value columns: their
    // cells hold short codes such as "1", not text to be fitted.
    if (flags != 0) {
        widen(2, oldText, kValueWidthLimit);
        widen(3, newText, kValueWidthLimit);
    }
}

// Settles whether a row appears before any value is converted to text. A null differs means no
// row, whatever the flags say. The state is written only when the result is true, and is then
// NotEqual or Equal; other states reach the grid only through a direct AddPropertyRow call or
// SetGrantRow.
bool PropertyGridModel::typedRowState(bdt::Boolean differs, delta::DeltaState& state) const
{
    if (differs.isNull())
        return false;
    if (!differs.isTrue() && (presentationFlags_ & pfShowEquivalentProperties) == 0)
        return false;
    state = differs.isTrue() ? delta::DeltaState::NotEqual : delta::DeltaState::Equal;
    return true;
}

void PropertyGridModel::AddStringRow(const std::wstring& label, bdt::Boolean differs, const std::string& oldValue,
                                     const std::string& newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    // The values are decoded as UTF-8 only once the row is known to be shown.
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, transcode::fromUtf8Lenient(oldValue), transcode::fromUtf8Lenient(newValue),
                       pvkText);
}

void PropertyGridModel::AddIdentifierRow(const std::wstring& label, bdt::Boolean differs,
                                         const sql::Identifier& oldValue, const sql::Identifier& newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, gridIdentifierText(oldValue), gridIdentifierText(newValue), pvkText);
}

void PropertyGridModel::AddMarkedIdentifierRow(const std::wstring& label, bdt::Boolean differs,
                                               const sql::Identifier& oldValue, bool oldMarked,
                                               const sql::Identifier& newValue, bool newMarked)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    if (!typedRowState(differs, state))
        return;
    // Bit 1 stands for the old side and bit 0 for the new, so that times 64 they land on
    // kOldValueItalic (128) and kNewValueItalic (64). Old only gives 2 * 64 + 48 = 176, new only
    // 112, both 240. With no mark the row is an ordinary text row.
    const int marks = (oldMarked ? 2 : 0) + (newMarked ? 1 : 0);
    AddPropertyRow(label, state, gridIdentifierText(oldValue), gridIdentifierText(newValue),
                   marks == 0 ? pvkText : marks * 64 + pvkMarkedText);
}

void PropertyGridModel::AddWStringRow(const std::wstring& label, bdt::Boolean differs, const std::wstring& oldValue,
                                      const std::wstring& newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, oldValue, newValue, pvkText);
}

void PropertyGridModel::AddTextRow(const std::wstring& label, bdt::Boolean differs, const wchar_t* oldValue,
                                   const wchar_t* newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    // Null pointers become empty texts here, because a std::wstring must not be built from a null
    // pointer.
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, oldValue ? oldValue : L"", newValue ? newValue : L"", pvkText);
}

void PropertyGridModel::AddNumberRow(const std::wstring& label, bdt::Boolean differs, const dbi::Number& oldValue,
                                     const dbi::Number& newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, numberText(oldValue), numberText(newValue), pvkNumber);
}

void PropertyGridModel::AddTimestampRow(const std::wstring& label, bdt::Boolean differs, const dbi::Timestamp& oldValue,
                                        const dbi::Timestamp& newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, timestampText(oldValue), timestampText(newValue), pvkText);
}

void PropertyGridModel::AddLongRow(const std::wstring& label, bdt::Boolean differs, const bdt::Long& oldValue,
                                   const bdt::Long& newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, longText(oldValue), longText(newValue), pvkNumber);
}

void PropertyGridModel::AddNIntegerRow(const std::wstring& label, bdt::Boolean differs, const bdt::NInteger& oldValue,
                                       const bdt::NInteger& newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, nintegerText(oldValue), nintegerText(newValue), pvkNumber);
}

void PropertyGridModel::AddLongValueRow(const std::wstring& label, bdt::Boolean differs, long oldValue, long newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, longValueText(oldValue), longValueText(newValue), pvkNumber);
}

void PropertyGridModel::AddNullableBoolRow(const std::wstring& label, bdt::Boolean differs, bdt::Boolean oldValue,
                                           bdt::Boolean newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    // Three outcomes are possible per side, as booleanText writes a null as "-1"; AddBoolRow has
    // only "0" and "1".
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, booleanText(oldValue), booleanText(newValue), pvkBoolean);
}

void PropertyGridModel::AddBoolRow(const std::wstring& label, bdt::Boolean differs, bool oldValue, bool newValue)
{
    delta::DeltaState state = delta::DeltaState::Equal;
    if (typedRowState(differs, state))
        AddPropertyRow(label, state, oldValue ? L"1" : L"0", newValue ? L"1" : L"0", pvkBoolean);
}

// Adds rows to the current property page without starting one, so InitPropertyGrid must have run:
// in another layout AddPropertyRow drops each row. Each of the three groups is skipped when its
// delta is null, and within a group each property is filtered by its own differs value.
void PropertyGridModel::ShowStorage(const delta::SegmentAttributesDelta* segmentAttributesDelta,
                                    const wchar_t* labelSuffix)
{
    if (!segmentAttributesDelta)
        return;
    const auto label = [labelSuffix](const wchar_t* text) { return withSuffix(text, labelSuffix); };
    // These stand in for a side that has no object, so the getters below can be called on both
    // sides without null checks. Being static, they outlive the references bound to them.
    static const schema::BlockAttributes kNoBlockAttributes;
    static const schema::Storage kNoStorage;
    static const sql::Identifier kNoName;

    if (const auto* block = segmentAttributesDelta->getBlockAttributesDelta()) {
        const auto& o = block->getOld() ? *block->getOld() : kNoBlockAttributes;
        const auto& n = block->getNew() ? *block->getNew() : kNoBlockAttributes;
        AddNIntegerRow(label(L"Percent Free"), block->getPctFreeDiffers(), o.getPctFree(), n.getPctFree());
        AddNIntegerRow(label(L"Percent Used"), block->getPctUsedDiffers(), o.getPctUsed(), n.getPctUsed());
        AddNIntegerRow(label(L"Ini Trans"), block->getIniTransDiffers(), o.getIniTrans(), n.getIniTrans());
        AddNIntegerRow(label(L"Max Trans"), block->getMaxTransDiffers(), o.getMaxTrans(), n.getMaxTrans());
    }
    if (const auto* storage = segmentAttributesDelta->getStorageDelta()) {
        const auto& o = storage->getOld() ? *storage->getOld() : kNoStorage;
        const auto& n = storage->getNew() ? *storage->getNew() : kNoStorage;
        // Unlimited has no number to print, so this property is turned into text first and added
        // as a text row, unlike Min Extents, which is a number row.
        const auto maxExtents = [](const schema::Storage& s) {
            return s.isMaxExtentsUnlimited() ? std::wstring(L"UNLIMITED") : longText(s.getMaxExtents());
        };
        AddNumberRow(label(L"Initial Extent"), storage->getInitialExtentDiffers(), o.getInitial(), n.getInitial());
        AddNumberRow(label(L"Next Extent"), storage->getNextExtentDiffers(), o.getNext(), n.getNext());
        AddLongRow(label(L"Min Extents"), storage->getMinExtentsDiffers(), o.getMinExtents(), n.getMinExtents());
        AddWStringRow(label(L"Max Extents"), storage->getMaxExtentsDiffers(), maxExtents(o), maxExtents(n));
        AddNIntegerRow(label(L"Percent Increase"), storage->getPctIncreaseDiffers(), o.getPctIncrease(),
                       n.getPctIncrease());
        AddNIntegerRow(label(L"Free Lists"), storage->getFreeListsDiffers(), o.getFreeLists(), n.getFreeLists());
        AddNIntegerRow(label(L"Free List Groups"), storage->getFreeListGroupsDiffers(), o.getFreeListGroups(),
                       n.getFreeListGroups());
        AddTextRow(label(L"Buffer Pool"), storage->getBufferPoolDiffers(), o.getBufferPoolText(),
                   n.getBufferPoolText());
    }
    if (const auto* placement = segmentAttributesDelta->getPlacementDelta()) {
        AddIdentifierRow(label(L"Tablespace"), placement->getTablespaceDiffers(),
                         placement->getOld() ? *placement->getOld() : kNoName,
                         placement->getNew() ? *placement->getNew() : kNoName);
    }
}

std::wstring PropertyGridModel::numberText(const dbi::Number& value)
{
    // Null gives an empty cell, which keeps it apart from a zero. The separator is passed
    // explicitly, so it does not follow the user's locale.
    return value.isNull() ? std::wstring() : value.toString(L'.');
}

std::wstring PropertyGridModel::timestampText(const dbi::Timestamp& value)
{
    return sharedCalendar().format(value, nullptr);
}

std::wstring PropertyGridModel::longText(const bdt::Long& value)
{
    return value.isNull() ? std::wstring() : decimalText(value.getValue());
}

std::wstring PropertyGridModel::nintegerText(const bdt::NInteger& value)
{
    return value.isNull() ? std::wstring() : decimalText(value.getValue());
}

// Where long has 64 bits, 4294967295 comes out as -1; where it has 32, the cast changes nothing.
std::wstring PropertyGridModel::longValueText(long value)
{
    // 32 bits, as the stored values are.
    return decimalText(static_cast<std::int32_t>(value));
}

// Null is tested first, since it is neither true nor false and would otherwise end up as "0". The
// "-1" it gives corresponds to the value for which deltaCheckImage returns no image.
std::wstring PropertyGridModel::booleanText(bdt::Boolean value)
{
    if (value.isNull())
        return L"-1";
    return value.isTrue() ? L"1" : L"0";
}

std::optional<CellColour> stateColour(delta::DeltaState state, bool selected)
{
    // The empty result leaves the choice to the caller, so a selected cell's text does not take
    // the state's colour.
    if (selected)
        return std::nullopt;
    // Calls the one-argument overload on the navigation state, not this function again, so the
    // grid and that overload share one set of colours.
    return stateColour(navStateOf(state));
}

std::optional<PropertyCellText> placePropertyCellText(int cellWidth, int cellHeight, int textWidth, int charCount,
                                                      CellAlign align, int topOffset)
{
    // Too small a cell ends here, before any layout; layoutCellText can also decline, and the
    // caller sees the same empty result for both.
    if (!isCellPaintable(cellWidth, cellHeight))
        return std::nullopt;
    const auto placement = layoutCellText(cellWidth, cellHeight, kCellMargin, textWidth, charCount, align);
    if (!placement)
        return std::nullopt;
    // Zero means the default, so a text cannot be placed at the very top of a cell: 0 gives 2,
    // while 1 stays 1.
    return PropertyCellText{*placement, topOffset == 0 ? kDefaultTop : topOffset};
}

int deltaCheckImage(delta::DeltaState state, int value)
{
    if (value == -1)
        return -1;
    // The images lie in pairs, one pair per state, unchecked before checked. State value 3 gives
    // image 6 for 0 and 7 for any other value except -1.
    return 2 * static_cast<int>(state) + (value != 0 ? 1 : 0);
}

int centredImageOffset(int extent)
{
    // With 16-pixel images an extent of 22 gives 3, and 21 gives 2 because the division rounds
    // down. The test keeps the offset from going negative in a smaller cell.
    return extent > kCellImageSize ? (extent - kCellImageSize) / 2 : 0;
}

} // namespace orvo
