/*
 * Builds a fixed table of emulated server versions once and hands out read-only profiles looked up
 * by server-type code. A variant is made by copying a profile and changing the copy, so the shared
 * list keeps its original values. Column removals travel with the copy as a set of object and
 * column names, which lacksColumn consults.
 */
#include "oraemu/dictionary/ServerProfile.h"

#include <stdexcept>

namespace oraemu {

namespace {

ServerProfile::Component component(std::string product, std::string version, std::string status)
{
    return ServerProfile::Component{std::move(product), std::move(version), std::move(status)};
}

} // namespace

ServerProfile::ServerProfile(int serverType, std::string version, std::vector<Component> components,
                             std::vector<std::string> banners, std::string charset, std::string nationalCharset)
    : serverType_(serverType), version_(std::move(version)), components_(std::move(components)),
      banners_(std::move(banners)), charset_(std::move(charset)), nationalCharset_(std::move(nationalCharset))
{
}

// The list is built on the first call, and C++ makes that initialisation thread-safe. It is never
// changed afterwards, so references into it stay valid until static destruction at program exit.
const std::vector<ServerProfile>& ServerProfile::all()
{
    static const std::vector<ServerProfile> profiles = [] {
        // product name, version, PL/SQL version, status word, character sets
        struct Entry {
            int code;
            const char* product;
            const char* version;
            const char* plsql;
            const char* status;
            const char* charset;
            const char* ncharset;
        };
        // Codes must be unique, because the lookup returns the first match, and must stay in step
        // with kFirstServerType and kLastServerType in the header. The PL/SQL version has its own
        // field because it can differ from the server's: code 4 pairs 7.3.4.0.0 with 2.3.4.0.0.
        static constexpr Entry kEntries[] = {
            {4, "Oracle7 Server", "7.3.4.0.0", "2.3.4.0.0", "Production", "WE8ISO8859P1", "WE8ISO8859P1"},
            {5, "Oracle8 Enterprise Edition", "8.0.6.0.0", "8.0.6.0.0", "Production", "WE8ISO8859P1", "WE8ISO8859P1"},
            {6, "Oracle8i Enterprise Edition", "8.1.5.0.0", "8.1.5.0.0", "Production", "UTF8", "UTF8"},
            {7, "Oracle8i Enterprise Edition", "8.1.6.0.0", "8.1.6.0.0", "Production", "UTF8", "UTF8"},
            {8, "Oracle8i Enterprise Edition", "8.1.7.0.0", "8.1.7.0.0", "Production", "UTF8", "UTF8"},
            {9, "Oracle9i Enterprise Edition", "9.0.1.0.0", "9.0.1.0.0", "Production", "AL32UTF8", "AL16UTF16"},
            {10, "Oracle9i Enterprise Edition", "9.2.0.4.0", "9.2.0.4.0", "Production", "AL32UTF8", "AL16UTF16"},
            {11, "Oracle9i Enterprise Edition", "9.2.0.8.0", "9.2.0.8.0", "Production", "AL32UTF8", "AL16UTF16"},
            {12, "Oracle Database 10g Enterprise Edition", "10.1.0.5.0", "10.1.0.5.0", "Prod", "AL32UTF8", "AL16UTF16"},
            {13, "Oracle Database 10g Enterprise Edition", "10.2.0.4.0", "10.2.0.4.0", "Prod", "AL32UTF8", "AL16UTF16"},
            {14, "Oracle Database 11g Enterprise Edition", "11.1.0.7.0", "11.1.0.7.0", "Production", "AL32UTF8",
             "AL16UTF16"},
            {15, "Oracle Database 11g Enterprise Edition", "11.2.0.3.0", "11.2.0.3.0", "Production", "AL32UTF8",
             "AL16UTF16"},
        };
        std::vector<ServerProfile> list;
        for (const Entry& e : kEntries) {
            // The trailing blank belongs to the component row only; the banner starts from
            // e.product, since " Release " brings its own blank.
            const std::string product = std::string(e.product) + " ";
            std::vector<Component> components{component(product, e.version, e.status),
                                              component("PL/SQL ", e.plsql, "Production")};
            // Code 12 gives "Oracle Database 10g Enterprise Edition Release 10.1.0.5.0 - Prod",
            // while its PL/SQL line still ends in "Production".
            std::vector<std::string> banners{std::string(e.product) + " Release " + e.version + " - " + e.status,
                                             std::string("PL/SQL Release ") + e.plsql + " - Production"};
            // The constructor is private, so the object is made here, inside a member's lambda;
            // emplace_back would construct it from library code that has no access.
            list.push_back(
                ServerProfile(e.code, e.version, std::move(components), std::move(banners), e.charset, e.ncharset));
        }
        return list;
    }();
    return profiles;
}

const ServerProfile& ServerProfile::forServerType(int serverType)
{
    for (const ServerProfile& profile : all()) {
        if (profile.serverType_ == serverType)
            return profile;
    }
    throw std::out_of_range("no server profile for server type " + std::to_string(serverType));
}

// Banners, components and earlier column removals carry over unchanged.
ServerProfile ServerProfile::withCharsets(std::string charset, std::string nationalCharset) const
{
    ServerProfile copy = *this;
    copy.charset_ = std::move(charset);
    copy.nationalCharset_ = std::move(nationalCharset);
    return copy;
}

// Calls can be chained to remove several columns; repeating a pair has no effect, and the names
// are not checked against any dictionary.
ServerProfile ServerProfile::withoutColumn(const std::string& object, const std::string& column) const
{
    ServerProfile copy = *this;
    copy.removed_.emplace(object, column);
    return copy;
}

// The match is exact and case-sensitive, so a lower-case name is reported as not lacking.
bool ServerProfile::lacksColumn(const std::string& object, const std::string& column) const
{
    return removed_.count({object, column}) != 0;
}

} // namespace oraemu
