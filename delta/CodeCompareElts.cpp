/*
 * Each handler stores its mode, using the numbers that CompareOptions::writeXml turns back into
 * element names. The inexact and SQL handlers then read the attributes of their own group, while
 * the exact one has none to read.
 */
#include "delta/CodeCompareElts.h"

#include "delta/CompareOptions.h"

namespace orvo::delta {

// A later code-comparison element overrides an earlier one.

void ExactElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList&)
{
    getCompareOptions()->setCodeCompareMode(0);
}

void InExactElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    getCompareOptions()->setCodeCompareMode(1);
    applyAttributes(CompareOptionGroup::InExact, attributes);
}

void SQLElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    getCompareOptions()->setCodeCompareMode(2);
    applyAttributes(CompareOptionGroup::SqlSyntax, attributes);
}

} // namespace orvo::delta
