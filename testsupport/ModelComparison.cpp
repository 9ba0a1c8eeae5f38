/*
 * Two models are compared as text: the known differences are removed from both, each model is
 * serialised to a UTF-8 snapshot document, and the documents are compared line by line. Both
 * models stay changed after a comparison, by the neutralising and by the fixed archive time.
 */
#include "testsupport/ModelComparison.h"

#include "dbi/Timestamp.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "snapshot/XmlSerialize.h"

#include <sstream>

namespace orvo::testsupport {

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

std::string snapshotDocument(schema::Database& model)
{
    model.setArchiveTimestamp(dbi::Timestamp(dbi::DateTime(730000, 43200, 0), 0));
    schema::XmlSerialize serializer;
    std::wostringstream out;
    serializer.serializeDatabase(out, L"", schema::XmlSerialize::kAllSnapshotOptions, model, nullptr);
    return transcode::toUtf8Lenient(out.str());
}

std::string firstDifferingLines(const std::string& left, const std::string& right, std::size_t maxLines)
{
    if (left == right)
        return {};
    const std::vector<std::string> a = linesOf(left);
    const std::vector<std::string> b = linesOf(right);
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first])
        ++first;
    std::ostringstream out;
    out << "documents differ from line " << first + 1 << ":\n";
    // Lines are paired by number and never realigned, so after one inserted line the pairs that
    // follow can differ too; the shorter text is filled up with <end>.
    for (std::size_t i = first; i < first + maxLines && (i < a.size() || i < b.size()); ++i) {
        out << "  " << i + 1 << " < " << (i < a.size() ? a[i] : "<end>") << "\n";
        out << "  " << i + 1 << " > " << (i < b.size() ? b[i] : "<end>") << "\n";
    }
    return out.str();
}

std::string compareModels(schema::Database& left, schema::Database& right,
                          const std::vector<KnownDifference>& differences)
{
    for (const KnownDifference& difference : differences) {
        difference.neutralise(left);
        difference.neutralise(right);
    }
    return firstDifferingLines(snapshotDocument(left), snapshotDocument(right));
}

} // namespace orvo::testsupport
