// The element, child and attribute tables of the snapshot document type.
#pragma once

namespace XmlSaxParser {
class EltTable;
struct AttrDef;
struct ChildDef;
struct EltDef;
} // namespace XmlSaxParser

namespace orvo::schema {

/// The element rows, ending with a row without a tag.
const XmlSaxParser::EltDef* getSnapshotElements() noexcept;
/// The parent/child pairs, ending with (0, 0).
const XmlSaxParser::ChildDef* getSnapshotChildren() noexcept;
/// The attribute declarations, ending with a row without a name.
const XmlSaxParser::AttrDef* getSnapshotAttributes() noexcept;

/// The process-wide element table of the snapshot document, built once on first use.
const XmlSaxParser::EltTable& getSnapshotEltTable();

} // namespace orvo::schema
