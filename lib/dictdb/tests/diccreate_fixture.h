#pragma once
// Small sources for the dictionary build: write a source text, build it, read every record back.

#include "lib/dictdb/dllqv5.h"

#include "platform/cp932/cp932.h"
#include "testsupport/base/dictionary.h"
#include "testsupport/base/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace diccreate_test {

// The header lines every source starts with; the build skips them whatever they hold.
inline const std::string kHeader = "header one\r\nheader two\r\n";

// One source line from its columns, written in UTF-8 and joined by TABs (no line end).
inline std::string row(std::initializer_list<std::string> columns)
{
    std::string line;
    bool first = true;
    for (const std::string &c : columns) {
        if (!first) line += '\t';
        first = false;
        line += c;
    }
    return cp932::fromUtf8(line);
}

// A source of the two header lines and the given lines (code page 932), each ended by CR LF.
inline std::string source(const std::vector<std::string> &lines)
{
    std::string text = kHeader;
    for (const std::string &l : lines) text += l + "\r\n";
    return text;
}

inline std::string repeat(const std::string &utf8, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += utf8;
    return out;
}

// One record as read back, its text fields in UTF-8.
struct Record {
    std::string midashi, je, no, typ, hideFlg, hinshi, tagMidashiFlg, tagMidashi, yomi, imgFiles, bunya, kaisetu;
    int storedLength = 0;
};

inline std::string text(const char *field, std::size_t width)
{
    return cp932::toUtf8(std::string(field, strnlen(field, width)));
}

inline Record recordOf(const DicRecord &r, int16_t length)
{
    Record out;
    out.midashi = text(r.Midashi, sizeof r.Midashi);
    out.je = std::string(r.JE, 1);
    out.no = std::string(r.No, 7);
    out.typ = std::string(r.Typ, 1);
    out.hideFlg = std::string(r.HideFlg, 1);
    out.hinshi = text(r.Hinshi, sizeof r.Hinshi);
    out.tagMidashiFlg = std::string(r.TagMidashiFlg, 1);
    out.tagMidashi = text(r.TagMidashi, sizeof r.TagMidashi);
    out.yomi = text(r.Yomi, sizeof r.Yomi);
    out.imgFiles = text(r.ImgFiles, sizeof r.ImgFiles);
    out.bunya = text(r.Bunya, sizeof r.Bunya);
    out.kaisetu = text(r.Kaisetu, sizeof r.Kaisetu);
    out.storedLength = length;
    return out;
}

// A folder of its own per test, with the source and dictionary paths in the library's code page.
class BuildFolder {
public:
    std::filesystem::path sourceFile() const { return folder_.path() / "source.txt"; }
    std::filesystem::path dictionaryFile() const { return folder_.path() / "dictionary.qv5"; }
    std::string sourcePath() const { return cp932::fromUtf8(sourceFile().string()); }
    std::string dictionaryPath() const { return cp932::fromUtf8(dictionaryFile().string()); }

    void writeSource(const std::string &bytes) const { testsupport::writeBytes(sourceFile(), bytes); }

private:
    testsupport::TempFolder folder_{"diccreate"};
};

using BuildOutcome = testsupport::DictionaryBuild;

// Builds the given source; the result record starts with the given counts so that tests can see
// which counts the run copied.
inline BuildOutcome build(const BuildFolder &folder, const std::string &sourceBytes, int32_t numberByLine = 0,
                          uint32_t presetCount = 0)
{
    DicCreateResult preset{};
    preset.JeCount = preset.EjCount = preset.LineCount = presetCount;
    folder.writeSource(sourceBytes);
    return testsupport::runDicCreate(folder.sourceFile(), folder.dictionaryFile(), numberByLine, preset);
}

// Every record of the dictionary in entry-number order (records of one entry in the order written).
inline std::vector<Record> readAll(const std::string &dictionaryPath)
{
    std::vector<Record> records;
    PosBlock pos;
    std::memset(&pos, ' ', sizeof pos);
    EXPECT_EQ(DBIO_Open(dictionaryPath.c_str(), &pos), DbioOk);
    DicRecord record{};
    int16_t length = 0;
    int32_t status = DBIO_GetFirstExtKey(&pos, &record, &length, "", KeyNo);
    while (status == DbioOk) {
        records.push_back(recordOf(record, length));
        status = DBIO_GetNextExtKey(&pos, &record, &length, "", KeyNo);
    }
    EXPECT_EQ(status, 9) << "a read ended otherwise than at the end of the file";
    EXPECT_EQ(DBIO_Close(&pos), DbioOk);
    return records;
}

// Headwords with their kinds, "Midashi/JE/Typ", in record order: a compact picture of an entry.
inline std::vector<std::string> shapes(const std::vector<Record> &records)
{
    std::vector<std::string> out;
    for (const Record &r : records) out.push_back(r.midashi + "/" + r.je + r.typ);
    return out;
}

}  // namespace diccreate_test
