/*
 * Holds a libxslt stylesheet in a shared pointer, so that copies use one compiled object and the
 * last of them to go frees it.
 */
#include "foundation/xml/dom/XSLTemplate.h"

#include <libxslt/xsltInternals.h>

namespace bcb_xmldom {

XSLTemplate::XSLTemplate() noexcept = default;
XSLTemplate::XSLTemplate(const XSLTemplate& other) noexcept = default;
XSLTemplate& XSLTemplate::operator=(const XSLTemplate& other) noexcept = default;
XSLTemplate::~XSLTemplate() = default;

xsltStylesheet* XSLTemplate::stylesheet() const noexcept
{
    return compiled_.get();
}

// Rebinds this object alone; copies made earlier keep the former stylesheet alive.
void XSLTemplate::reset(xsltStylesheet* stylesheet)
{
    if (stylesheet == nullptr) {
        compiled_.reset();
        return;
    }
    // The shared owner frees the stylesheet itself should it fail to allocate.
    compiled_ = std::shared_ptr<xsltStylesheet>(stylesheet, [](xsltStylesheet* owned) { xsltFreeStylesheet(owned); });
}

} // namespace bcb_xmldom
