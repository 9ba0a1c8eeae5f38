/*
 * Writes DEPENDENCY$ rows, which tie a dependent object to the object it uses. addDependency finds
 * both numbers, and referencedObject supplies the used side: an ordinary local object by plain
 * lookup, a remote one or one of type 10 by adding an OBJ$ entry the first time it is named. The
 * map referenced_ remembers those entries, so a second dependency on the same target reuses its
 * number.
 */
#include "oraemu/dictionary/DictionaryBuilder.h"

#include <stdexcept>

namespace oraemu {

int DictionaryBuilder::referencedObject(const Dependency& dependency)
{
    const bool remote = !dependency.link.empty();
    if (!remote && dependency.refType != 10)
        return objectNumber(dependency.refOwner, dependency.refName, dependency.refType);
    // A remote object is held by the dependent's owner and names its remote owner and link.
    const std::string owner = remote ? dependency.owner : dependency.refOwner;
    const auto key =
        std::make_tuple(remote ? dependency.refOwner : owner, dependency.refName, dependency.link, dependency.refType);
    const auto found = referenced_.find(key);
    if (found != referenced_.end())
        return found->second;
    const int number = addObject(owner, dependency.refName, dependency.refType);
    if (remote) {
        // The lookup map must not keep this entry, or a later search for the owner's own object of
        // the same name and type would land on the remote one. The OBJ$ row stays.
        objects_.erase({owner, dependency.refName, dependency.refType});
        run("UPDATE \"OBJ$\" SET \"REMOTEOWNER\" = ?2, \"LINKNAME\" = ?3 WHERE \"OBJ#\" = ?1",
            {Value(std::int64_t{number}), Value(dependency.refOwner), Value(dependency.link)});
    }
    referenced_.emplace(key, number);
    return number;
}

void DictionaryBuilder::addDependency(const Dependency& dependency)
{
    const int dependent = objectNumber(dependency.owner, dependency.name, dependency.type);
    const int referenced = referencedObject(dependency);
    // ORDER# counts from 0 for each dependent: its first three dependencies get 0, 1 and 2.
    std::vector<std::pair<std::string, Value>> row = {{"D_OBJ#", Value(std::int64_t{dependent})},
                                                      {"D_TIMESTAMP", Value(std::string("2010-01-01 00:00:00"))},
                                                      {"ORDER#", Value(std::int64_t{dependencyOrder_[dependent]++})},
                                                      {"P_OBJ#", Value(std::int64_t{referenced})},
                                                      {"P_TIMESTAMP", Value(std::string("2010-01-01 00:00:00"))},
                                                      {"D_OWNER#", Value(std::int64_t{userNumber(dependency.owner)})}};
    if (profile_.serverType() >= 5)
        row.emplace_back("PROPERTY", Value(std::int64_t{dependency.ref ? 2 : 1}));
    else if (dependency.ref)
        throw std::invalid_argument("REF dependencies exist from 8.0");
    insertRow("DEPENDENCY$", row);
}

} // namespace oraemu
