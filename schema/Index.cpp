/*
 * Supplies the parts of an index that need no data of their own: the factory and the names of the
 * index kinds.
 */
#include "schema/Index.h"

#include "schema/CodeName.h"
#include "schema/IndexImpl.h"

namespace orvo::schema {

namespace {

// Positions follow the kind constants of Index, so 4 gives IOT - TOP and a new kind needs its text
// before the null.
constexpr const wchar_t* kIndexTypeNames[] = {L"UNKNOWN",   L"NORMAL",       L"BITMAP",      L"CLUSTER",
                                              L"IOT - TOP", L"IOT - NESTED", L"SECONDARY",   L"ANSI",
                                              L"LOB",       L"DOMAIN",       L"BITMAP JOIN", nullptr};

} // namespace

std::unique_ptr<Index> Index::create()
{
    return std::make_unique<IndexImpl>();
}

Index::~Index() = default;

const wchar_t* Index::getIndexTypeName() const
{
    return codeName(kIndexTypeNames, getIndexType());
}

const wchar_t* const* Index::getIndexTypeNames()
{
    return kIndexTypeNames;
}

} // namespace orvo::schema
