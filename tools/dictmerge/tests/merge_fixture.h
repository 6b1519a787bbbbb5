#pragma once
// Dictionaries for the merge tests: built from small sources with the library's DicCreate, an empty
// one, and one written record by record with odd entry numbers; and every record of a dictionary read
// back as stored.

#include "lib/dictdb/tests/diccreate_fixture.h"

#include "tools/dictbuild/tests/test_support.h"
#include "tools/dictmerge/mergeList.h"
#include "tools/dictmerge/mergeRun.h"

#include "common/mdlSpr.h"
#include "platform/host/prompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace mergetest {

inline std::string cp(const QString &path) { return cp932::fromUtf16(path.toStdU16String()); }

// One record as the file stores it: the whole 3925-byte buffer of the read and the stored length.
struct Stored {
    std::string bytes;
    int16_t length = 0;
    std::string no() const { return bytes.substr(DicOffNo, 7); }
    // The bytes with No blanked, for comparing a copy with its original.
    std::string withoutNo() const { return bytes.substr(0, DicOffNo) + bytes.substr(DicOffNo + 7); }
};

// Every record in key-4 order from the very first, as stored.
inline std::vector<Stored> readStored(const QString &path)
{
    std::vector<Stored> out;
    PosBlock pos;
    std::memset(&pos, ' ', sizeof pos);
    EXPECT_EQ(DBIO_Open(cp(path).c_str(), &pos), DbioOk) << path.toStdString();
    DicRecord record;
    int16_t length = 0;
    int32_t status = DBIO_GetFirstExtKey(&pos, &record, &length, "", KeyNo);
    while (status == DbioOk) {
        out.push_back({std::string(reinterpret_cast<const char *>(&record), sizeof record), length});
        status = DBIO_GetNextExtKey(&pos, &record, &length, "", KeyNo);
    }
    EXPECT_EQ(status, 9);
    EXPECT_EQ(DBIO_Close(&pos), DbioOk);
    return out;
}

inline std::vector<std::string> numbers(const std::vector<Stored> &records)
{
    std::vector<std::string> out;
    for (const Stored &r : records) out.push_back(r.no());
    return out;
}

// Builds a dictionary of the entries (Japanese notation, English notation), numbered 1, 2, 3..., then
// deletes the entries whose numbers are listed in drop, leaving gaps.
inline void buildDictionary(const QString &path, const std::vector<std::pair<std::string, std::string>> &entries,
                            const std::vector<std::string> &drop = {})
{
    std::vector<std::string> lines;
    for (const auto &[japanese, english] : entries)
        lines.push_back(diccreate_test::row({"よみ", japanese, "", "", english, "", "", "", "", "説明" + japanese}));
    const QString source = path + QStringLiteral(".txt");
    const testsupport::DictionaryBuild built =
        testsupport::buildDictionary(diccreate_test::source(lines), source.toStdString(), path.toStdString());
    ASSERT_EQ(built.code, DicCreateOk) << built.messages;
    QFile::remove(source);
    PosBlock pos;
    std::memset(&pos, ' ', sizeof pos);
    ASSERT_EQ(DBIO_Open(cp(path).c_str(), &pos), DbioOk);
    for (const std::string &no : drop) {
        DicRecord record;
        int16_t length = 0;
        while (DBIO_GetFirstExtKey(&pos, &record, &length, no.c_str(), KeyNo) == DbioOk &&
               std::string(record.No, 7) == no)
            ASSERT_EQ(DBIO_Delete(&pos), DbioOk);
    }
    ASSERT_EQ(DBIO_Close(&pos), DbioOk);
}

// A dictionary with no record.
inline void emptyDictionary(const QString &path) { ASSERT_EQ(DBIO_Create(cp(path).c_str()), DbioOk); }

// Records written one by one with the given entry numbers; each carries bytes after the NUL of its
// headword and a Kaisetu with a lead byte cut off, which no decode and encode would give back.
inline void oddDictionary(const QString &path, const std::vector<std::string> &nos)
{
    ASSERT_EQ(DBIO_Create(cp(path).c_str()), DbioOk);
    PosBlock pos;
    std::memset(&pos, ' ', sizeof pos);
    ASSERT_EQ(DBIO_Open(cp(path).c_str(), &pos), DbioOk);
    int i = 0;
    for (const std::string &no : nos) {
        DicRecord r;
        std::memset(&r, 0, sizeof r);
        const std::string head = "odd" + std::to_string(i++);
        std::memcpy(r.Midashi, head.data(), head.size());
        std::memcpy(r.Midashi + head.size() + 1, "pad", 3);
        r.JE[0] = '1';
        std::memcpy(r.No, no.data(), 7);
        r.Typ[0] = '0';
        r.HideFlg[0] = '0';
        r.TagMidashiFlg[0] = '0';
        const char kaisetu[] = "ab\x82\xa0\xff\x81";
        std::memcpy(r.Kaisetu, kaisetu, sizeof kaisetu - 1);
        ASSERT_EQ(DBIO_Insert(&pos, &r, DicOffKaisetu + int32_t(sizeof kaisetu - 1) + i), DbioOk);
    }
    ASSERT_EQ(DBIO_Close(&pos), DbioOk);
}

// A merge list and its run over a temporary folder, with a scripted prompter.
struct MergeFixture {
    MergeFixture()
    {
        MergeList_SetUp(list);
        hooks.isNewSource = [this](const QString &name) {
            const int32_t col = Spr_FindCol(list, mergelist::k統合元QV5辞書名);
            for (int32_t row = 1; row <= list.maxRows(); ++row)
                if (Spr_GetValue(list, col, row).trimmed() == name.trimmed()) {
                    Spr_SelectRows(list, row, row);
                    return false;
                }
            return true;
        };
    }
    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    void add(const QString &source) { MergeList_AppendSource(list, source); }
    QString cell(const QString &caption, int32_t row) { return Spr_GetValue(list, Spr_FindCol(list, caption), row); }
    void set(const QString &caption, int32_t row, const QString &v)
    {
        Spr_SetValue(list, Spr_FindCol(list, caption), row, v);
    }
    // Runs with Yes to the question.
    void run(const QString &target, int32_t counterStart = 0)
    {
        prompter.answers = {host::Answer::Yes};
        MergeRun merge(list, prompter, abort, hooks);
        merge.counterStart = counterStart;
        merge.run(target);
    }
    // The messages shown after the question.
    std::vector<QString> messages() const
    {
        std::vector<QString> out;
        for (std::size_t i = 1; i < prompter.asked.size(); ++i) out.push_back(prompter.asked[i].text);
        return out;
    }

    QTemporaryDir dir;
    grid::GridModel list;
    host::ScriptedPrompter prompter;
    bool abort = false;
    MergeRunHooks hooks;
};

}  // namespace mergetest
