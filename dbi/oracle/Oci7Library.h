// The OCI version 7 calls of the client library loaded at run time.
#pragma once

#include "dbi/oracle/oci7.h"

#include <string>

namespace dbi {

/// Names the client library; the shell sets it. Empty: ORVO_OCI_LIBRARY, else libclntsh.so, else
/// the bundled liboraemu.so.
extern std::wstring ociLibraryPath;

/// The nineteen entry points, written while the driver is constructed and only read afterwards.
struct Oci7Library {
    OrlonFn orlon = nullptr;
    LdaFn obreak = nullptr;
    LdaFn ocom = nullptr;
    LdaFn orol = nullptr;
    LdaFn ocon = nullptr;
    LdaFn ocof = nullptr;
    OerhmsFn oerhms = nullptr;
    LdaFn ologof = nullptr;
    OopenFn oopen = nullptr;
    CdaFn oclose = nullptr;
    CdaFn ocan = nullptr;
    OparseFn oparse = nullptr;
    OdescrFn odescr = nullptr;
    OdefinFn odefin = nullptr;
    OflngFn oflng = nullptr;
    ObndraFn obndra = nullptr;
    CdaFn oexec = nullptr;
    OexfetFn oexfet = nullptr;
    OfenFn ofen = nullptr;
};

/// The process-wide table of entry points.
const Oci7Library& oci();

/// Loads a library by file name (never from the current folder) and resolves every entry point.
/// A library that fails to load returns false, or raises SQLException when raise is set; a missing
/// entry point always raises.
bool loadOciLibrary(const wchar_t* fileName, bool raise);

/// Resolves one entry point of a loaded library; raises SQLException naming the module file when missing.
void* resolveOciEntryPoint(void* module, const char* name);

} // namespace dbi
