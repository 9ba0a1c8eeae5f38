// The nullable values of a fetched row's columns, as the model holds them.
#pragma once

#include "dbi/ResultSet.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"

namespace orvo::schema {

inline bdt::Boolean nullableBoolean(dbi::ResultSet* rs, int column)
{
    return rs->isNull(column) ? bdt::Boolean() : bdt::Boolean(rs->getBoolean(column));
}

inline bdt::Long nullableLong(dbi::ResultSet* rs, int column)
{
    return rs->isNull(column) ? bdt::Long() : bdt::Long(rs->getInt(column));
}

inline bdt::NInteger nullableInteger(dbi::ResultSet* rs, int column)
{
    return rs->isNull(column) ? bdt::NInteger() : bdt::NInteger(rs->getLong(column));
}

} // namespace orvo::schema
