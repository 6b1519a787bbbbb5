#pragma once
// DictBuild's window with sources in a folder of their own: ten-line text sources, copies of the
// fixture books, the cells of a row and the dictionary a run built, read back through the library.

#include "lib/dictdb/tests/diccreate_fixture.h"

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/tests/window_fixture.h"

#include "common/mdlSpr.h"

#include <QDir>
#include <QFile>

namespace runtest {

using diccreate_test::row;

// Clean: ten entries, no headword twice on one side.
inline std::vector<std::string> cleanLines()
{
    return {row({"でんし", "電子", "", "", "electron"}), row({"", "計算機", "", "", "computer"}),
            row({"", "入力", "", "", "input"}),          row({"", "出力", "", "", "output"}),
            row({"", "記憶", "", "", "memory"}),         row({"", "演算", "", "", "operation"}),
            row({"", "制御", "", "", "control"}),        row({"", "装置", "", "", "device"}),
            row({"", "信号", "", "", "signal"}),         row({"", "回路", "", "", "circuit"})};
}

// The same Japanese notation in lines 3 and 7.
inline std::vector<std::string> duplicateLines()
{
    std::vector<std::string> lines = cleanLines();
    lines[4] = row({"", "電子", "", "", "electronic"});
    return lines;
}

// The hidden files of a folder: what a run left beside a dictionary.
inline QStringList hiddenFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

struct RunFixture : WindowFixture {
    explicit RunFixture(host::Prompter *boxes = nullptr) : WindowFixture({}, boxes)
    {
        sources = dataDir + QStringLiteral("sources/"), QDir().mkpath(sources);
    }

    // A text source of the lines (from line 3) in the sources folder.
    QString text(const QString &name, const std::vector<std::string> &lines)
    {
        const QString path = sources + name;
        dictbuildtest::writeFile(path, QByteArray::fromStdString(diccreate_test::source(lines)));
        return path;
    }
    // A copy of a fixture book in the sources folder.
    QString bookCopy(const char *fixture, const QString &name)
    {
        const QString path = sources + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(dictbuildtest::book(fixture), path));
        return path;
    }
    int32_t add(const QString &source, const QString &dictionary = QString())
    {
        return BuildList_AppendSource(w().vaSpread1, source,
                                      dictionary.isNull() ? source.chopped(4) + QStringLiteral(".qv5") : dictionary);
    }
    QString cell(const QString &caption, int32_t r)
    {
        return Spr_GetValue(w().vaSpread1, Spr_FindCol(w().vaSpread1, caption), r);
    }
    void set(const QString &caption, int32_t r, const QString &v)
    {
        Spr_SetValue(w().vaSpread1, Spr_FindCol(w().vaSpread1, caption), r, v);
    }
    // The cells the runs write, in list order.
    QStringList cells(int32_t r)
    {
        using namespace buildlist;
        QStringList out;
        for (const QString &caption : {k作業対象, k重複ﾁｪｯｸ, k処理状況, k日英件数, k英日件数, k取込行数, kｴﾗｰﾒｯｾｰｼﾞ})
            out << cell(caption, r);
        return out;
    }
    bool isButton(int32_t r)
    {
        return w().vaSpread1.cellType(Spr_FindCol(w().vaSpread1, buildlist::k重複ﾁｪｯｸ), r) == grid::CellType::Button;
    }
    // The build run with Yes to its question.
    void build()
    {
        prompter.answers = {host::Answer::Yes};
        w().cmdCrtDic_Click();
    }
    void check()
    {
        prompter.answers = {host::Answer::Yes};
        w().cmdDupChk_Click();
    }
    static std::vector<std::string> headwords(const QString &dictionary)
    {
        std::vector<std::string> out;
        for (const diccreate_test::Record &r : diccreate_test::readAll(cp932::fromUtf16(dictionary.toStdU16String())))
            out.push_back(r.midashi);
        return out;
    }

    QString sources;
};

}  // namespace runtest
