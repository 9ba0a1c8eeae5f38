// The codes of the reading layer's exceptions, and the kinds of failure that a reader shows.
#pragma once

namespace XmlSaxParser {

class SAXException;

enum class SaxErrorCode : int {
    /// A cancel, which carries no code.
    None = 0,
    /// The input could not be read.
    NotRead = 1,
    /// Another kind of document, or another version of it (the subcode is a DocumentVersion).
    DocumentKind = 2,
    /// An error that Expat reports; the subcode is Expat's error code.
    Expat = 3,
    /// An error of the element tables or of a call on the parser.
    TableOrCall = 4,
    InvalidAttribute = 5,
    ElementNotAllowed = 6,
    NotXml = 7,
};

/// The subcodes of SaxErrorCode::DocumentKind.
enum class DocumentVersion : int {
    Same = 0,
    Older = 1,
    Newer = 2,
};

/// The subcode of a document written by an older or a newer version.
constexpr int versionSubCode(bool older)
{
    return static_cast<int>(older ? DocumentVersion::Older : DocumentVersion::Newer);
}

/// What a reader tells the user about a failed read.
enum class XmlErrorKind {
    NotRead,
    NotXml,
    OtherKind,
    OlderVersion,
    NewerVersion,
    /// A parse error at a position in the document.
    Malformed,
    /// Any other failure without a position.
    Unreadable,
};

/// Classifies an exception of the reading layer, with or without a position.
XmlErrorKind classifyXmlError(const SAXException& error);

} // namespace XmlSaxParser
