/*
 * Loads a client library at run time and fills one process-wide table with the addresses of its
 * functions. loadOciLibrary opens the library and sends each name through resolve to
 * resolveOciEntryPoint, which raises for a missing symbol. Callers reach the functions through
 * oci(), so a load must have succeeded before they call one; until then the pointers are null.
 */
#include "dbi/oracle/Oci7Library.h"

#include "dbi/SQLException.h"
#include "foundation/transcode/UtfConversion.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace dbi {

std::wstring ociLibraryPath;

namespace {

Oci7Library table;

// Converts to UTF-8 in two passes, first measuring and then writing into a string of that size.
// The text must be null-terminated, since wcslen looks for its end.
std::string narrow(const wchar_t* text)
{
    const std::size_t count = std::wcslen(text);
    std::string bytes(transcode::lengthInUtf8OfUft16(text, count), '\0');
    transcode::utf16ToUtf8(bytes.data(), text, count);
    return bytes;
}

// Takes the path the dynamic linker recorded for the module. A failed query gives an empty string,
// so the error message can still be built.
std::wstring moduleFileName(void* module)
{
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr)
        return {};
    std::wstring name = transcode::toWString(map->l_name, std::strlen(map->l_name));
    if (name.size() > 1023)
        name.resize(1023);
    return name;
}

// Fn is deduced from the table member, so the cast gives the address its declared signature. A
// missing symbol raises before the assignment and leaves the member as it was.
template <typename Fn> void resolve(void* module, Fn& target, const char* name)
{
    target = reinterpret_cast<Fn>(resolveOciEntryPoint(module, name));
}

} // namespace

const Oci7Library& oci()
{
    return table;
}

void* resolveOciEntryPoint(void* module, const char* name)
{
    void* entry = dlsym(module, name);
    if (entry == nullptr) {
        std::wstring message = L"Unable to find entry point for function \"";
        for (const char* c = name; *c != '\0'; ++c)
            message += static_cast<wchar_t>(*c);
        message += L"()\" in DLL \"" + moduleFileName(module) + L".";
        throw SQLException(message, 0, std::wstring());
    }
    return entry;
}

bool loadOciLibrary(const wchar_t* fileName, bool raise)
{
    // A name without a slash is looked up in the system's library folders only, never in the
    // current folder.
    void* module = dlopen(narrow(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        if (!raise)
            return false;
        throw SQLException(std::wstring(L"Unable to load oracle client DDL \"") + fileName + L".", 0, std::wstring());
    }
    // Each entry point is stored as soon as it is found; the library stays loaded for good.
    resolve(module, table.orlon, "orlon");
    resolve(module, table.obreak, "obreak");
    resolve(module, table.ocom, "ocom");
    resolve(module, table.orol, "orol");
    resolve(module, table.ocon, "ocon");
    resolve(module, table.ocof, "ocof");
    resolve(module, table.oerhms, "oerhms");
    resolve(module, table.ologof, "ologof");
    resolve(module, table.oopen, "oopen");
    resolve(module, table.oclose, "oclose");
    resolve(module, table.ocan, "ocan");
    resolve(module, table.oparse, "oparse");
    resolve(module, table.odescr, "odescr");
    resolve(module, table.odefin, "odefin");
    resolve(module, table.oflng, "oflng");
    resolve(module, table.obndra, "obndra");
    resolve(module, table.oexec, "oexec");
    resolve(module, table.oexfet, "oexfet");
    resolve(module, table.ofen, "ofen");
    return true;
}

} // namespace dbi
