// DictBuild's duplicate check (重複) and build run (作成) over a build list of generated sources of
// 25,000 entries each, driven through the window as a user drives it; and the paced counter of a book
// source, with the real 100 ms steps and with the pacing clock at zero.
//
// Prints wall times, entries per second and the peak resident memory of the process.

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/frmCrtDic.h"

#include "common/mdlSpr.h"
#include "platform/cp932/cp932.h"
#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <thread>

namespace {

constexpr int kEntries = 25'000;

// Entries as users write them: reading, notation, synonyms, English notation, explanation; every
// tenth entry without its English notation, which the build reports as a skipped line.
QByteArray source(int n)
{
    QString text = QStringLiteral("QV5辞書ソース\r\n読み\t日本語標準表記\t品詞\t日本語同義語\t英語標準表記１\r\n");
    for (int i = 0; i < kEntries; ++i) {
        QStringList cells(15);
        cells[0] = QStringLiteral("でんしけいさんき");
        cells[1] = QStringLiteral("電子計算機ＡＢＣ%1の%2").arg(n).arg(i);
        cells[3] = QStringLiteral("コンピュータ%1の%2\\").arg(n).arg(i);
        if (i % 10) cells[4] = QStringLiteral("electronic computer %1 %2").arg(n).arg(i);
        cells[9] = QStringLiteral("データを処理する装置。“計算”を行う。");
        text += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    return QByteArray::fromStdString(cp932::fromUtf16(text.toStdU16String()));
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Bench {
    Bench()
    {
        services.wait = [](std::chrono::milliseconds) {};
        const QString inst = dir.path() + QStringLiteral("/inst/"), data = dir.path() + QStringLiteral("/data/");
        QDir().mkpath(inst);
        QDir().mkpath(data);
        window = frmCrtDic::start(services, inst, data, {});
        sources = data + QStringLiteral("sources/");
        QDir().mkpath(sources);
    }
    double run(void (frmCrtDic::*command)())
    {
        prompter.answers = {host::Answer::Yes};
        QElapsedTimer timer;
        timer.start();
        (window.get()->*command)();
        return double(timer.nsecsElapsed()) / 1e9;
    }
    void retick(bool uncheck)
    {
        grid::GridModel &list = window->vaSpread1;
        for (int32_t row = 1; row <= list.maxRows(); ++row) {
            Spr_SetValue(list, Spr_FindCol(list, buildlist::k作業対象), row, QStringLiteral("1"));
            if (uncheck) Spr_SetValue(list, Spr_FindCol(list, buildlist::k重複ﾁｪｯｸ), row, buildlist::kUnprocessed);
        }
    }
    QString cell(const QString &caption, int32_t row)
    {
        return Spr_GetValue(window->vaSpread1, Spr_FindCol(window->vaSpread1, caption), row);
    }

    QTemporaryDir dir;
    host::ScriptedPrompter prompter;
    host::ScriptedFileDialog fileDialog;
    host::RecordingLauncher launcher;
    CrtDicServices services{prompter, fileDialog, launcher};
    std::unique_ptr<frmCrtDic> window;
    QString sources;
};

void report(const char *what, double seconds, int entries)
{
    std::printf("%-58s %8.2f s  %9.0f entries/s\n", what, seconds, entries / seconds);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The configuration, data and lock of the bench stay in a folder of its own.
    QTemporaryDir home;
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.path() + u'/' + QString::fromLatin1(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, folder.toUtf8());
    }
    QApplication app(argc, argv);

    {
        Bench bench;
        for (int n = 1; n <= 4; ++n) {
            const QString path = bench.sources + QStringLiteral("source%1.txt").arg(n);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(source(n)) < 0) return 1;
            file.close();
            BuildList_AppendSource(bench.window->vaSpread1, path, path.chopped(4) + QStringLiteral(".qv5"));
        }
        const int entries = 4 * kEntries;
        std::printf("four text sources of %d entries each\n", kEntries);
        report("重複 (convert, check-mode build, key-0 walk, report)", bench.run(&frmCrtDic::cmdDupChk_Click), entries);
        bench.retick(false);
        report("作成 after 重複 (convert, build, put in place)", bench.run(&frmCrtDic::cmdCrtDic_Click), entries);
        bench.retick(true);
        report("作成 from scratch (convert, check, build)", bench.run(&frmCrtDic::cmdCrtDic_Click), entries);
        std::printf("row 1: %s %s, %s/%s/%s\n", qPrintable(bench.cell(buildlist::k重複ﾁｪｯｸ, 1)),
                    qPrintable(bench.cell(buildlist::k処理状況, 1)), qPrintable(bench.cell(buildlist::k日英件数, 1)),
                    qPrintable(bench.cell(buildlist::k英日件数, 1)), qPrintable(bench.cell(buildlist::k取込行数, 1)));
    }

    // A book's counter: a step of 100 ms per data row, as a user sees it, and with the clock at zero.
    for (const bool paced : {true, false}) {
        Bench bench;
        if (paced) bench.services.wait = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
        const QString book = bench.sources + QStringLiteral("entries.xls");
        QFile::copy(QStringLiteral(TERMA_SOURCE_DIR "/platform/excel/tests/fixtures/entries.xls"), book);
        BuildList_AppendSource(bench.window->vaSpread1, book, book.chopped(4) + QStringLiteral(".qv5"));
        report(paced ? "作成 of a book of 6 data rows, paced 100 ms a row"
                     : "作成 of the same book, pacing clock at zero",
               bench.run(&frmCrtDic::cmdCrtDic_Click), 6);
    }
    std::printf("peak resident memory: %ld MB\n", peakKilobytes() / 1024);
    return 0;
}
