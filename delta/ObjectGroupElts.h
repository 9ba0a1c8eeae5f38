// Handlers of the object-kind groups other than tables, and of "decl", "body" and "grants",
// which act for the group of their parent.
#pragma once

#include "delta/CmpOptElt.h"

namespace orvo::delta {

/// "directories".
class DirsElt : public CmpOptElt {
public:
    // The tag is not looked at: the group follows from the handler class, so registering the class
    // for another element would still set the Directories group.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "libraries".
class LibsElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "database-links".
class LnksElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "synonyms".
class SynsElt : public CmpOptElt {
public:
    // Synonyms have no case in grantsGroupOf, so a grants element below this one maps to
    // Group::None.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "sequences".
class SeqsElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "clusters".
class ClusElt : public CmpOptElt {
public:
    // Clusters, like synonyms, map to Group::None when a grants element asks for its parent's
    // group.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "indexes".
class IdxsElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "triggers".
class TrgsElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "views".
class VwsElt : public CmpOptElt {
public:
    // Sets the Views group only; the nested columns and grants elements are read by their own
    // handlers.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "columns" in "views".
class VwColsElt : public CmpOptElt {
public:
    // Uses the separate group ViewColumns, so the attributes of this element are not applied to
    // the Views group of its parent.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "materialized-views".
class MatVwsElt : public CmpOptElt {
public:
    // Materialized views have their own group and their own parent id for grants, so settings made
    // for plain views do not reach them through this handler.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "procedures".
class ProcsElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "packages".
class PkgsElt : public CmpOptElt {
public:
    // Sets the options of the package as a whole. The specification and body have groups of their
    // own, which the nested decl and body handlers reach by checking for this element's id.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "udts".
class UDTsElt : public CmpOptElt {
public:
    // Nested decl and body elements end up in the UDT groups because their parent id is not the
    // packages id, not because the UDT id is recognised.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "decl".
class DeclElt : public CmpOptElt {
public:
    // Needs a parent element, since getParent() is dereferenced without a null check to choose
    // between PackageDecl and UdtDecl.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "body".
class BodyElt : public CmpOptElt {
public:
    // Also dereferences the parent unchecked; the choice is between PackageBody and UdtBody.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "grants".
class GrantsElt : public CmpOptElt {
public:
    // Unlike the other handlers here it bypasses applyAttributes: it reads include and
    // grant-option itself and stores the combined value through option descriptors. It needs both
    // a parent and a compare-options object.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::delta
