#pragma once
// Kd4Result's small helpers: the figure names of an entry, the size of a figure from its GIF header,
// the display name of a dictionary from kikaku.txt, and the install and figure folders.
// Every text here is Shift-JIS (code page 932) as it stands in the dictionary and in the pages; texts
// are converted to UTF-8 only where they reach the file system.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The figure names of one entry in the order of its ImgFiles; count() names were ended by a backslash.
struct FigureList {
    std::vector<std::string> names;
    int count() const { return static_cast<int>(names.size()); }
};

// Splits ImgFiles ("fig1\fig2\") at its backslashes, stepping over double-byte characters, whose second
// byte may be 0x5C. A backslash that meets a still empty name ends nothing and is dropped, so no empty
// name is counted; a name that no backslash ends is not counted.
FigureList Img_SplitNames(std::string_view imgFiles);

// One figure resolved on disk: the file "<figure folder><name>.<ext>" whose extension is "GIF" in any
// letter case (the exact "GIF" preferred), or the name with ".GIF" when no such file exists.
struct FigureFile {
    std::string name;            // as ImgFiles gives it
    std::string pagePath;        // figure folder, name, "." and the extension found, for the pages
    std::filesystem::path file;  // the same as a file-system path
    bool exists = false;
};
FigureFile Img_ResolveFile(std::string_view name);

// The logical screen size from a GIF header (bytes 6 and 8, 16-bit little-endian). A file that is
// missing, shorter than its 10-byte header or not a GIF gives 0 and 0. frameWidth is the width held to
// 330..660 (330 for an unreadable file).
struct GifSize {
    int frameWidth = 330;
    int width = 0;
    int height = 0;
};
GifSize Img_GetGifSize(const std::filesystem::path &file);

// The base name of the dictionary path (the text after its last "/", less its last 4 bytes, the
// extension) and the display name that kikaku.txt of the install folder gives it: the rest of the first
// line whose text before one of its commas equals the base name. Returns -1 when kikaku.txt cannot be
// opened, else 0; displayName stays empty when no line matches.
int Kikaku_GetDisplayName(std::string_view dicPath, std::string &baseName, std::string &displayName);

// CommonGetKd4ImgPath and CommonGetInstallPath followed by "/", read anew at every call.
std::string Path_GetImgDir();
std::string Path_GetInstallDir();

// A Shift-JIS path from the pages' world as a file-system path (UTF-8).
std::filesystem::path Path_ToFileSystem(std::string_view cp932Path);
