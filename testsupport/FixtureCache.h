// Fixture databases built once per build of a test program and copied into each process that needs them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace orvo::testsupport {

/// Fills `folder` with the files that `build` writes into the folder it is given. The first process of a build of
/// the test program to ask for `key` runs `build` and keeps what it wrote in the build tree; every later process
/// copies that, so a test that writes to its files changes only its own copies.
void fillFromCache(const std::string& key, const std::filesystem::path& folder,
                   const std::function<void(const std::filesystem::path&)>& build);

/// As fillFromCache, for folders of databases that the emulator opens: `folder` is created empty, and a database
/// is copied into it only when the emulator first locates it there (see serveFixturesThrough). Without a cache the
/// files are written into `folder` at once.
void serveFromCache(const std::string& key, const std::filesystem::path& folder,
                    const std::function<void(const std::filesystem::path&)>& build);

/// Tells the emulator library opened as `emulator` (a dlopen handle) where the databases of every folder of
/// serveFromCache come from, for the folders served so far and later ones.
void serveFixturesThrough(void* emulator);

} // namespace orvo::testsupport
