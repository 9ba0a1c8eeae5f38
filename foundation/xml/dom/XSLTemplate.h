// A stylesheet compiled once, for transforming many documents with it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef struct _xsltStylesheet xsltStylesheet;

namespace bcb_xmldom {

/// Top-level parameters of a transformation, name and value; each value reaches its xsl:param as a
/// string, never as an expression.
using XSLParameters = std::vector<std::pair<std::wstring, std::wstring>>;

/// The compiled form of a stylesheet, made by XMLDOMNode::compileStylesheet and used by its form of
/// transformNode. Copies share the compiled stylesheet; one thread at a time transforms with it.
class XSLTemplate {
public:
    XSLTemplate() noexcept;
    XSLTemplate(const XSLTemplate& other) noexcept;
    XSLTemplate& operator=(const XSLTemplate& other) noexcept;
    ~XSLTemplate();

    /// False until a stylesheet has been compiled into it.
    explicit operator bool() const noexcept { return compiled_ != nullptr; }

private:
    friend class XMLDOMNode;

    /// The compiled stylesheet, or null; it belongs to this object and its copies.
    xsltStylesheet* stylesheet() const noexcept;
    /// Takes ownership of a compiled stylesheet (null empties it).
    void reset(xsltStylesheet* stylesheet);

    std::shared_ptr<xsltStylesheet> compiled_;
};

} // namespace bcb_xmldom
