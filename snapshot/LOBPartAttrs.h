// The storage attributes shared by a LOB partitioning, its partitions and their subpartitions.
#pragma once

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "snapshot/HandlerSupport.h"

namespace orvo::schema {

/// Sets logging, chunk, pct-version, cache and in-row on the LOB part, each only when the attribute is given.
template <class LobPart> void readLobPartAttrs(const XmlSaxParser::AttributeList& attributes, LobPart& part)
{
    if (const bdt::Boolean logging = getNullableBooleanAttr(attributes, L"logging"); !logging.isNull())
        part.setLogging(logging);
    if (const int chunk = attributes.getInteger(L"chunk", bdt::NInteger::kNull); chunk != bdt::NInteger::kNull)
        part.setChunk(bdt::NInteger(chunk));
    if (const int pctVersion = attributes.getInteger(L"pct-version", bdt::NInteger::kNull);
        pctVersion != bdt::NInteger::kNull)
        part.setPctVersion(bdt::NInteger(pctVersion));
    if (const int cache = attributes.getEnumIndex(L"cache"); cache >= 0)
        part.setCacheMode(cache);
    if (const bdt::Boolean inRow = getNullableBooleanAttr(attributes, L"in-row"); !inRow.isNull())
        part.setInRow(inRow);
}

} // namespace orvo::schema
