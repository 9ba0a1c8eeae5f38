/*
 * Turns the refresh method, type and mode codes of a materialized view into names and gives out
 * the name tables. The codes come from getters of the concrete view, which create() makes as a
 * MatViewImpl.
 */
#include "schema/MatView.h"

#include "schema/CodeName.h"
#include "schema/MatViewImpl.h"

namespace orvo::schema {

namespace {

// Entry order matters, as names are looked up by code. The closing null marks the end, so it must
// stay last when names are added.
constexpr const wchar_t* kRefreshMethodNames[] = {L"UNKNOWN",   L"ROWID",   L"PRIMARY KEY", L"JOIN VIEW",
                                                  L"AGGREGATE", L"COMPLEX", L"OBJECT ID",   nullptr};
constexpr const wchar_t* kRefreshTypeNames[] = {L"NEVER", L"COMPLETE", L"FAST", L"FORCE", L"ERROR", nullptr};
// "NEVER" also stands in the type table, so the text alone doesn't tell a mode from a type.
constexpr const wchar_t* kRefreshModeNames[] = {L"NEVER", L"DEMAND", L"COMMIT", L"PERIODIC", nullptr};

} // namespace

std::unique_ptr<MatView> MatView::create()
{
    return std::make_unique<MatViewImpl>();
}

MatView::~MatView() = default;

const wchar_t* MatView::getRefreshMethodText() const
{
    // Reads the code through the getter, so the text follows the view's current value.
    return codeName(kRefreshMethodNames, getRefreshMethod());
}

const wchar_t* MatView::getRefreshTypeText() const
{
    return codeName(kRefreshTypeNames, getRefreshType());
}

const wchar_t* MatView::getRefreshModeText() const
{
    return codeName(kRefreshModeNames, getRefreshMode());
}

const wchar_t* const* MatView::refreshMethodNames()
{
    // Returns the static table itself; callers find its end by the null entry and must not free
    // it.
    return kRefreshMethodNames;
}

const wchar_t* const* MatView::refreshTypeNames()
{
    return kRefreshTypeNames;
}

const wchar_t* const* MatView::refreshModeNames()
{
    return kRefreshModeNames;
}

} // namespace orvo::schema
