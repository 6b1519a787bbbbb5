#pragma once
// Paths inside the library: the API speaks code page 932, the file system UTF-8.

#include <string>
#include <string_view>

namespace dllqv5 {

std::string pathToUtf8(std::string_view cp932Path);

// The value of key in section [PATH] of TERMAQV5.INI as UTF-8; a missing or empty key gives the folder
// that the suite uses by default (INSTPATH the data folder, TMPPATH, KD4DICPATH and KD4IMGPATH its
// folders TMP, DIC and IMG), so that nothing is ever written to the file-system root.
std::string configuredFolder(std::string_view key);

}  // namespace dllqv5
