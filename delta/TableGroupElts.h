// Handlers of "tables" and the elements inside it.
#pragma once

#include "delta/CmpOptElt.h"

namespace orvo::delta {

/// "tables".
class TabsElt : public CmpOptElt {
public:
    // Applies the attributes to the tables group, then turns LOB storage inclusion off whatever
    // they say, so it has to run before the "lob-storage" handler.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "columns" in "tables".
class TabColsElt : public CmpOptElt {
public:
    // Also derives NOT NULL inclusion from "not-null-constraint": index 1 turns it on and any
    // other index turns it off, so an earlier setting does not survive this call.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "lob-storage".
class LobStorageElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "external-tables".
class ExtTablesElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "constraints".
class ConsElt : public CmpOptElt {
public:
    // Passes every shared property to four constraint groups instead of one, so it must run before
    // the handlers of the single kinds or it could overwrite their values.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "not-null-constraints".
class NNsElt : public CmpOptElt {
public:
    // Writes the NOT NULL group, which "columns" and "constraints" set as well; where they
    // overlap, the last to run wins.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "check-constraints".
class CKsElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "unique-keys".
class UKsElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

/// "foreign-keys".
class FKsElt : public CmpOptElt {
public:
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::delta
