#pragma once
// A dictionary built from a source text by the library's DicCreate, for the tests of every floor above
// the library.

#include "lib/dictdb/dllqv5.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// What one run of DicCreate gave.
struct DictionaryBuild {
    int32_t code = 0;
    DicCreateResult result{};
    std::string messages;  // the result's messages in UTF-8

    bool ok() const { return code == DicCreateOk; }
};

// Runs DicCreate over the source file into the dictionary; both paths in UTF-8 (the library gets them in
// its code page). The result record starts as preset, so that a test can see which counts the run wrote.
DictionaryBuild runDicCreate(const std::filesystem::path &source, const std::filesystem::path &dictionary,
                             int32_t numberByLine = 0, const DicCreateResult &preset = {});

// Writes sourceBytes (the source as its file holds it: CP932, tab-separated columns, two header lines)
// to source, then builds the dictionary from it.
DictionaryBuild buildDictionary(std::string_view sourceBytes, const std::filesystem::path &source,
                                const std::filesystem::path &dictionary, int32_t numberByLine = 0);

}  // namespace testsupport
