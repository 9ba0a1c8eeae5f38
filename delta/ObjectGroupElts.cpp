/*
 * Turns the XML elements of the compare-option groups into settings. Most handlers are one-liners
 * that pass their fixed group and the element's attributes to applyAttributes. Three elements have
 * no fixed group and ask their parent's element id at the moment they begin: the declaration and
 * body handlers choose between packages and UDTs, and the grants handler looks up a grants option
 * descriptor and writes a three-valued number through it. These handlers therefore depend on
 * getParent() being the enclosing group element.
 */
#include "delta/ObjectGroupElts.h"

#include "delta/CompareOptions.h"
#include "delta/CompareOptsEltTable.h"
#include "foundation/xml/AttributeList.h"

namespace orvo::delta {

using Group = CompareOptionGroup;

void DirsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Directories, attributes);
}

void LibsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Libraries, attributes);
}

void LnksElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::DatabaseLinks, attributes);
}

void SynsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Synonyms, attributes);
}

void SeqsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Sequences, attributes);
}

void ClusElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Clusters, attributes);
}

void IdxsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Indexes, attributes);
}

void TrgsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Triggers, attributes);
}

void VwsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Views, attributes);
}

void VwColsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::ViewColumns, attributes);
}

void MatVwsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::MatViews, attributes);
}

void ProcsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Procedures, attributes);
}

void PkgsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Packages, attributes);
}

void UDTsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Udts, attributes);
}

void DeclElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    // The same element occurs under packages and UDTs, so the parent decides. Only kPackagesId is
    // tested, which means a parent with another id is taken as a UDT; a third kind of parent would
    // need its own case here.
    applyAttributes(getParent()->getEltId() == kPackagesId ? Group::PackageDecl : Group::UdtDecl, attributes);
}

void BodyElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    // Same choice as in DeclElt, with the body groups. Keep both tests alike, or the two halves of
    // one object would be set in different groups.
    applyAttributes(getParent()->getEltId() == kPackagesId ? Group::PackageBody : Group::UdtBody, attributes);
}

namespace {

/// The group whose grants a "grants" element under this parent sets; None for "common" and
/// for parents without grants.
Group grantsGroupOf(int parentId) noexcept
{
    // A new object kind with grants needs a case here, otherwise its parent id falls through to
    // None and its grants element gets no group of its own.
    switch (parentId) {
    case kDirectoriesId:
        return Group::Directories;
    case kLibrariesId:
        return Group::Libraries;
    case kSequencesId:
        return Group::Sequences;
    case kTablesId:
        return Group::Tables;
    case kViewsId:
        return Group::Views;
    case kMaterializedViewsId:
        return Group::MatViews;
    case kProceduresId:
        return Group::Procedures;
    case kPackagesId:
        return Group::Packages;
    case kUdtsId:
        return Group::Udts;
    default:
        return Group::None;
    }
}

} // namespace

void GrantsElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    const bool include = attributes.getEnumIndex(L"include") == 1;
    const bool grantOption = attributes.getEnumIndex(L"grant-option") == 1;
    // Folds two attributes into one number: include with grant option gives 1, include without it
    // gives -1, and no include gives 0. With include off the grant option is ignored, so include=0
    // and grant-option=1 still give 0.
    const int value = include ? (grantOption ? 1 : -1) : 0;
    CompareOptions& options = *getCompareOptions();
    const int parentId = getParent()->getEltId();
    // Under the common element the value goes to each descriptor of kind Grants, overwriting what
    // was set there before. A group's own grants element therefore has to be read after the common
    // one for its value to last.
    if (parentId == kCommonId) {
        for (const CompareOptionDesc& desc : getCompareOptionDescs())
            if (desc.kind == CompareOptionKind::Grants)
                desc.set(options, value);
    } else if (const CompareOptionDesc* desc = findGrantsDesc(grantsGroupOf(parentId))) {
        // Reached only when a descriptor was found; with a null result the element leaves the
        // options as they were.
        desc->set(options, value);
    }
}

} // namespace orvo::delta
