#include "snapshot/NamePool.h"

#include <cwchar>

namespace orvo::schema {

namespace {

thread_local NamePool* current = nullptr;

} // namespace

NamePool::NamePool() : previous_(current)
{
    names_.reserve(kMaxNames);
    current = this;
}

NamePool::~NamePool()
{
    current = previous_;
}

sql::Identifier NamePool::intern(const wchar_t* text)
{
    if (current == nullptr || text == nullptr)
        return sql::Identifier(text);
    return current->find(text);
}

sql::Identifier NamePool::find(const wchar_t* text)
{
    const std::wstring_view key(text, std::wcslen(text));
    if (key.empty())
        return sql::Identifier();
    const auto found = names_.find(key);
    if (found != names_.end())
        return found->second;
    sql::Identifier name(key.data(), key.data() + key.size());
    if (names_.size() < kMaxNames)
        names_.emplace(std::wstring_view(name.data(), name.size()), name);
    return name;
}

} // namespace orvo::schema
