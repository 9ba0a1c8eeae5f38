// An emulated server version: what its version views say, its character sets, and which dictionary
// objects and columns it has.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace oraemu {

class ServerProfile {
public:
    /// One row of PRODUCT_COMPONENT_VERSION.
    struct Component {
        std::string product;
        std::string version;
        std::string status;
    };

    /// The profiles for server-type codes 4 (7.3.4) to 15 (11.2.0.3).
    static const std::vector<ServerProfile>& all();
    /// Raises std::out_of_range for a code without a profile.
    static const ServerProfile& forServerType(int serverType);
    static constexpr int kFirstServerType = 4;
    static constexpr int kLastServerType = 15;

    int serverType() const noexcept { return serverType_; }
    /// "10.2.0.4.0"
    const std::string& version() const noexcept { return version_; }
    const std::vector<Component>& components() const noexcept { return components_; }
    const std::vector<std::string>& banners() const noexcept { return banners_; }
    const std::string& charset() const noexcept { return charset_; }
    const std::string& nationalCharset() const noexcept { return nationalCharset_; }

    /// The same profile with other character sets.
    ServerProfile withCharsets(std::string charset, std::string nationalCharset) const;
    /// The same profile without one column of a dictionary object (upper-case names).
    ServerProfile withoutColumn(const std::string& object, const std::string& column) const;

    /// Whether an object or column with this range of server-type codes exists here.
    bool covers(int from, int until) const noexcept { return serverType_ >= from && serverType_ <= until; }
    bool lacksColumn(const std::string& object, const std::string& column) const;

private:
    ServerProfile(int serverType, std::string version, std::vector<Component> components,
                  std::vector<std::string> banners, std::string charset, std::string nationalCharset);

    int serverType_;
    std::string version_;
    std::vector<Component> components_;
    std::vector<std::string> banners_;
    std::string charset_;
    std::string nationalCharset_;
    std::set<std::pair<std::string, std::string>> removed_;
};

} // namespace oraemu
