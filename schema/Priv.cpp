#include "schema/Priv.h"

#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <vector>

namespace orvo::schema {

namespace {

// Names are interned by the capture or load worker while other threads may read names of
// models they hold, so lookups share a lock and interning takes it alone. Each name is an
// owned copy that lives until program end, so returned pointers never dangle.
class PrivNameTable {
public:
    int intern(std::wstring_view name)
    {
        {
            std::shared_lock lock(mutex_);
            const auto found = codes_.find(name);
            if (found != codes_.end())
                return found->second;
        }
        std::unique_lock lock(mutex_);
        const auto found = codes_.find(name);
        if (found != codes_.end())
            return found->second;
        const int code = static_cast<int>(names_.size());
        auto copy = std::make_unique<wchar_t[]>(name.size() + 1);
        std::wmemcpy(copy.get(), name.data(), name.size());
        copy[name.size()] = L'\0';
        // The name list grows geometrically; a failed insert into the map takes its entry back out.
        names_.push_back(std::move(copy));
        try {
            codes_.emplace(std::wstring_view(names_.back().get(), name.size()), code);
        } catch (...) {
            names_.pop_back();
            throw;
        }
        return code;
    }

    const wchar_t* name(int code) const
    {
        std::shared_lock lock(mutex_);
        if (code < 0 || static_cast<std::size_t>(code) >= names_.size())
            return L"";
        return names_[static_cast<std::size_t>(code)].get();
    }

private:
    mutable std::shared_mutex mutex_;
    // The key order compares code by code as unsigned values, exact and case-sensitive.
    std::map<std::wstring_view, int> codes_;
    std::vector<std::unique_ptr<wchar_t[]>> names_;
};

PrivNameTable& privNames()
{
    static PrivNameTable table;
    return table;
}

} // namespace

Priv::Priv(const sql::QualifiedName& object, const sql::Identifier& grantor, const sql::Identifier& grantee,
           int privType, bool grantOption)
    : object_(object), grantor_(grantor), grantee_(grantee), privType_(privType), grantOption_(grantOption ? 1 : 0)
{
}

int Priv::getPrivTypeCode(const wchar_t* name)
{
    if (!name)
        return 0;
    return privNames().intern(std::wstring_view(name));
}

int Priv::getPrivTypeCode(const std::wstring& name)
{
    return privNames().intern(std::wstring_view(name.c_str()));
}

const wchar_t* Priv::getPrivTypeName() const
{
    return privNames().name(privType_);
}

const sql::Identifier& Priv::getObjectOwner(const IdentMap* map) const
{
    return sql::mapIdentifier(object_.getSchema(), map);
}

const sql::Identifier& Priv::getGrantor(const IdentMap* map) const
{
    if (grantor_.empty())
        return getObjectOwner(map);
    return sql::mapIdentifier(grantor_, map);
}

const sql::Identifier& Priv::getGrantee(const IdentMap* map) const
{
    return sql::mapIdentifier(grantee_, map);
}

bool Priv::isGrantorOwner() const
{
    return grantor_.empty() || grantor_ == object_.getSchema();
}

} // namespace orvo::schema
