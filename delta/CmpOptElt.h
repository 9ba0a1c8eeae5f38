// Base of the compare-options element handlers.
#pragma once

#include "delta/CompareOptionDesc.h"
#include "foundation/xml/EltHandler.h"

#include <initializer_list>

namespace orvo::delta {

class CompareOptions;

class CmpOptElt : public XmlSaxParser::EltHandler {
public:
    ~CmpOptElt() override;

    /// The options being read: those of the enclosing handler.
    virtual CompareOptions* getCompareOptions();

protected:
    /// Applies the plain settings of the group from the element's attributes.
    void applyAttributes(CompareOptionGroup group, XmlSaxParser::AttributeList& attributes);
    /// Sets the flag of each group whose attribute of this name is present.
    void applyFlagToGroups(const wchar_t* name, std::initializer_list<CompareOptionGroup> groups,
                           XmlSaxParser::AttributeList& attributes);
};

} // namespace orvo::delta
