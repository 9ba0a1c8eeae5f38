// Handler of a key column of a cluster.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <memory>

namespace orvo::schema {

class ClusterColumn;
class ClusterElt;

class ClusterColElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    ClusterColElt();
    ~ClusterColElt() override;

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Fails without a data type, else hands the column to the cluster.
    void endElement(XmlSaxParser::Parser& parser, const wchar_t* tag) override;

    /// The column being built; null after its hand-over.
    ClusterColumn* getColumn() const noexcept { return column_.get(); }

private:
    ClusterElt* getClusterElt() const;

    std::unique_ptr<ClusterColumn> column_;
};

} // namespace orvo::schema
