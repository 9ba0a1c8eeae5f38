/*
 * Implements a subpartition's LOB storage, a set of plain values that the defaulted copy
 * constructor duplicates. The cache-mode text comes from the lookup shared with LOBStorage.
 */
#include "schema/LOBSubpartition.h"

#include "schema/LOBStorage.h"

namespace orvo::schema {

LOBSubpartition::LOBSubpartition() = default;

LOBSubpartition::LOBSubpartition(const LOBSubpartition& other) = default;

LOBSubpartition::~LOBSubpartition() = default;

std::unique_ptr<LOBSubpartition> LOBSubpartition::clone() const
{
    return std::make_unique<LOBSubpartition>(*this);
}

const wchar_t* LOBSubpartition::getCacheText() const
{
    return lobCacheText(cacheMode_);
}

} // namespace orvo::schema
