// The merge run: renumbering across sources, records copied byte for byte, the rows' outcomes, the
// target checks and the target's replacement.

#include "tools/dictmerge/tests/merge_fixture.h"

#include "testsupport/base/integrity.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/qt_files.h"
#include "testsupport/small_disk.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

using namespace mergelist;
using namespace mergetest;

namespace {

// The records the target should hold: those of the sources in order, each with its new number.
void expectCopied(const std::vector<Stored> &target, const std::vector<std::vector<Stored>> &sources,
                  const std::vector<std::string> &expectedNumbers)
{
    std::vector<Stored> all;
    for (const auto &s : sources) all.insert(all.end(), s.begin(), s.end());
    ASSERT_EQ(target.size(), all.size());
    EXPECT_EQ(numbers(target), expectedNumbers);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(target[i].withoutNo(), all[i].withoutNo());
        EXPECT_EQ(target[i].length, all[i].length);
    }
}

// n entries: 用語0 / term 0, 用語1 / term 1, ...
std::vector<std::pair<std::string, std::string>> numberedTerms(int n)
{
    std::vector<std::pair<std::string, std::string>> terms;
    for (int i = 0; i < n; ++i) terms.push_back({"用語" + std::to_string(i), "term " + std::to_string(i)});
    return terms;
}

std::vector<std::string> repeatEach(const std::vector<std::pair<std::string, int>> &runs)
{
    std::vector<std::string> out;
    for (const auto &[no, count] : runs) out.insert(out.end(), count, no);
    return out;
}

TEST(MergeRun, EntriesWithGapsAreRenumberedAcrossTwoSources)
{
    MergeFixture f;
    const QString a = f.path(u"a.qv5"_qs), b = f.path(u"b.qv5"_qs), target = f.path(u"統合.qv5"_qs);
    buildDictionary(a, {{"電子", "electron"}, {"出力", "output"}, {"三", "three"}, {"四", "four"}, {"入力", "input"}},
                    {"0000003", "0000004"});
    buildDictionary(b, {{"半径", "radius"}, {"二", "two"}, {"キロ", "kilo"}}, {"0000002"});
    const auto sa = readStored(a), sb = readStored(b);
    ASSERT_EQ(numbers(sa), repeatEach({{"0000001", 2}, {"0000002", 2}, {"0000005", 2}}));
    f.add(a);
    f.add(b);
    f.run(target);
    EXPECT_TRUE(f.messages().empty());
    expectCopied(readStored(target), {sa, sb},
                 repeatEach({{"0000001", 2}, {"0000002", 2}, {"0000003", 2}, {"0000004", 2}, {"0000005", 2}}));
    for (int32_t row : {1, 2}) {
        EXPECT_EQ(f.cell(k作業対象, row), u"0"_qs);
        EXPECT_EQ(f.cell(k処理状況, row), u"OK"_qs);
        EXPECT_EQ(f.cell(kｴﾗｰﾒｯｾｰｼﾞ, row), QString());
    }
    // Nothing of the run is left beside the target.
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(u".tmp"_qs), QStringList());
}

TEST(MergeRun, OddEntryNumbersAreCopiedWholeAndInKeyOrder)
{
    MergeFixture f;
    const QString a = f.path(u"a.qv5"_qs), odd = f.path(u"odd.qv5"_qs), c = f.path(u"c.qv5"_qs);
    buildDictionary(a, {{"電子", "electron"}});
    oddDictionary(odd, {"12a4567", " 000012", "-000001", "0000003", "0000003"});
    buildDictionary(c, {{"半径", "radius"}, {"二", "two"}});
    const auto sa = readStored(a), so = readStored(odd), sc = readStored(c);
    // A blank and a sign sort before the digits, letters after them.
    ASSERT_EQ(numbers(so), (std::vector<std::string>{" 000012", "-000001", "0000003", "0000003", "12a4567"}));
    f.add(a);
    f.add(odd);
    f.add(c);
    const QString target = f.path(u"t.qv5"_qs);
    f.run(target);
    EXPECT_TRUE(f.messages().empty());
    expectCopied(readStored(target), {sa, so, sc},
                 repeatEach({{"0000001", 2},
                             {"0000002", 1},
                             {"0000003", 1},
                             {"0000004", 2},
                             {"0000005", 1},
                             {"0000006", 2},
                             {"0000007", 2}}));
    EXPECT_EQ(f.cell(k処理状況, 2), u"OK"_qs);
}

TEST(MergeRun, FailingSourcesAreReportedInTheirRowsAndTheRunGoesOn)
{
    MergeFixture f;
    const QString good = f.path(u"good.qv5"_qs), empty = f.path(u"empty.qv5"_qs), text = f.path(u"text.qv5"_qs);
    buildDictionary(good, {{"電子", "electron"}});
    emptyDictionary(empty);
    dictbuildtest::writeFile(text, "not a dictionary\n");
    f.add(f.path(u"missing.qv5"_qs));
    f.add(empty);
    f.add(text);
    f.add(good);
    f.run(f.path(u"t.qv5"_qs));
    const struct {
        const char *name;
        int32_t row;
        QString tick, status, message;
    } rows[] = {
        {"a missing source cannot be opened", 1, u"1"_qs, u"処理中"_qs, u"DBの開くに失敗しました。"_qs},
        {"an empty source fails its first read", 2, u"1"_qs, u"処理中"_qs, u"DBの照会に失敗しました。"_qs},
        {"a file that is no dictionary cannot be opened", 3, u"1"_qs, u"処理中"_qs, u"DBの開くに失敗しました。"_qs},
        {"the good source after them is merged", 4, u"0"_qs, u"OK"_qs, QString()},
    };
    for (const auto &c : rows) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.cell(k作業対象, c.row), c.tick);
        EXPECT_EQ(f.cell(k処理状況, c.row), c.status);
        EXPECT_EQ(f.cell(kｴﾗｰﾒｯｾｰｼﾞ, c.row), c.message);
    }
    expectCopied(readStored(f.path(u"t.qv5"_qs)), {readStored(good)}, {"0000001", "0000001"});
}

TEST(MergeRun, TargetChecksRefuseAndCreateNothing)
{
    const struct {
        const char *name;
        QString target;  // "%" stands for the test folder
        QString message;
        int32_t selectedRow;  // 0: the selection is left alone
    } cases[] = {
        {"blank target", u"   "_qs, u"統合先QV5辞書名を入力して下さい。"_qs, 0},
        {"another extension", u"%/t.qv4"_qs, u"統合先QV5辞書名が不正です。"_qs, 0},
        {"a blank after the extension", u"%/t.qv5 "_qs, u"統合先QV5辞書名が不正です。"_qs, 0},
        {"a folder that does not exist", u"%/none/t.qv5"_qs, u"統合先QV5辞書名が不正です。"_qs, 0},
        {"no folder at all", u"t.qv5"_qs, u"統合先QV5辞書名が不正です。"_qs, 0},
        {"a listed source", u"%/b.qv5"_qs, u"統合先QV5辞書名が不正です。"_qs, 2},
        {"a listed source through a symbolic link", u"%/link.qv5"_qs, u"統合先QV5辞書名が不正です。"_qs, 2},
        {"a listed source spelled with a dot folder", u"%/./b.qv5"_qs, u"統合先QV5辞書名が不正です。"_qs, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MergeFixture f;
        buildDictionary(f.path(u"a.qv5"_qs), {{"電子", "electron"}});
        buildDictionary(f.path(u"b.qv5"_qs), {{"出力", "output"}});
        ASSERT_TRUE(QFile::link(f.path(u"b.qv5"_qs), f.path(u"link.qv5"_qs)));
        const auto before = readStored(f.path(u"b.qv5"_qs));
        f.add(f.path(u"a.qv5"_qs));
        f.add(f.path(u"b.qv5"_qs));
        const QStringList files = QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden);
        QString target = c.target;
        target.replace(u'%', f.dir.path());
        f.run(target);
        ASSERT_EQ(f.messages().size(), 1u);
        EXPECT_EQ(f.messages()[0], c.message);
        EXPECT_EQ(f.prompter.asked.back().title, u"メッセージ"_qs);
        if (c.selectedRow) {
            EXPECT_EQ(f.list.selBlockRow(), c.selectedRow);
            EXPECT_EQ(f.list.selBlockRow2(), c.selectedRow);
        }
        EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), files);
        EXPECT_EQ(f.cell(k処理状況, 1), u"未処理"_qs);
        expectCopied(readStored(f.path(u"b.qv5"_qs)), {before}, numbers(before));
    }
}

TEST(MergeRun, NoAnswerOrAnEmptyListDoesNothing)
{
    MergeFixture f;
    f.run(f.path(u"t.qv5"_qs));
    EXPECT_TRUE(f.prompter.asked.empty());
    f.add(f.path(u"a.qv5"_qs));
    f.prompter.answers = {host::Answer::No};
    MergeRun(f.list, f.prompter, f.abort, f.hooks).run(f.path(u"t.qv5"_qs));
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0], (host::Message{u"QV5辞書統合処理を行います｡よろしいですか｡"_qs, u"メッセージ"_qs,
                                                  host::Icon::Question, host::Buttons::YesNo}));
    EXPECT_FALSE(QFileInfo::exists(f.path(u"t.qv5"_qs)));
}

TEST(MergeRun, AnExistingTargetIsReplacedWholeOrNotAtAll)
{
    MergeFixture f;
    const QString a = f.path(u"a.qv5"_qs), target = f.path(u"t.qv5"_qs);
    buildDictionary(a, {{"電子", "electron"}});
    buildDictionary(target, {{"出力", "output"}, {"入力", "input"}});
    const auto old = readStored(target);
    f.add(a);
    f.set(k作業対象, 1, u"0"_qs);
    // An unticked row keeps its status, and a run without ticked rows leaves an empty target.
    f.run(target);
    EXPECT_EQ(f.cell(k処理状況, 1), u"未処理"_qs);
    EXPECT_TRUE(readStored(target).empty());

    buildDictionary(target, {{"出力", "output"}, {"入力", "input"}});
    f.set(k作業対象, 1, u"1"_qs);
    // Another process holds the target open: it is not replaced, and nothing of the run is left.
    QProcess holder;
    holder.start(u"sh"_qs, {u"-c"_qs, u"exec 3<\"$0\"; echo ready; exec sleep 30"_qs, target});
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    f.prompter.asked.clear();
    f.run(target);
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(f.messages(), (std::vector<QString>{u"統合先QV5辞書の作成に失敗しました。辞書名 ["_qs + target +
                                                  u"]\n統合先QV5辞書は他のプログラムが使用中です。\n"
                                                  "統合先QV5辞書は元のままです。"_qs}));
    EXPECT_EQ(f.cell(k処理状況, 1), u"未処理"_qs);  // row 1's 処理中 of before the target is made is gone
    EXPECT_EQ(numbers(readStored(target)), numbers(old));
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(u".tmp"_qs), QStringList());

    // Once free, the run replaces it.
    f.prompter.asked.clear();
    f.run(target);
    EXPECT_TRUE(f.messages().empty());
    expectCopied(readStored(target), {readStored(a)}, {"0000001", "0000001"});
}

// A disk that fills up during the merge: the old target stays as it was, nothing of the run is left
// beside it, and no row calls merged what never reached the disk (the first row's records sat in the
// batch that the failure took along); the row whose copy the disk broke off shows its state of before.
TEST(MergeRun, AMergeTheDiskCannotHoldLeavesTheOldTargetAndMarksNothingMerged)
{
    MergeFixture f;
    const QString small = f.path(u"small.qv5"_qs), big = f.path(u"big.qv5"_qs), target = f.path(u"t.qv5"_qs);
    buildDictionary(small, {{"電子", "electron"}});
    buildDictionary(big, numberedTerms(2000));
    buildDictionary(target, {{"出力", "output"}, {"入力", "input"}});
    const auto old = readStored(target);
    ASSERT_GT(QFileInfo(big).size(), 256 * 1024);
    f.add(small);
    f.add(big);
    const int code = testsupport::runUnderFileSizeLimit(128 * 1024, [&] {
        f.run(target);
        const std::vector<QString> shown = f.messages();
        if (shown.empty() || !shown.back().endsWith(u"統合先QV5辞書は元のままです。"_qs)) return 1;
        if (f.cell(k作業対象, 1) != u"1"_qs || f.cell(k処理状況, 1) != u"未処理"_qs) return 2;
        if (f.cell(k作業対象, 2) != u"1"_qs || f.cell(k処理状況, 2) != u"未処理"_qs) return 3;
        return 0;
    });
    EXPECT_EQ(code, 0) << "1: no message that the target was kept, 2: row 1 shown as merged, "
                          "3: row 2 shown as merged or still at work";
    EXPECT_EQ(numbers(readStored(target)), numbers(old));
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(u".tmp"_qs), QStringList());
}

// A disk that cannot take even the new, empty target: the old target stays byte for byte, nothing of
// the run is left beside it, and row 1 shows again what it showed before the run.
TEST(MergeRun, ATargetTheDiskCannotMakeGivesRowOneItsStateBackAndIsKept)
{
    for (const QString &before : {u"未処理"_qs, u"OK"_qs}) {
        SCOPED_TRACE(before.toStdString());
        MergeFixture f;
        const QString a = f.path(u"a.qv5"_qs), target = f.path(u"t.qv5"_qs);
        buildDictionary(a, {{"電子", "electron"}});
        buildDictionary(target, {{"出力", "output"}, {"入力", "input"}});
        const QByteArray old = testsupport::fileBytes(target);
        f.add(a);
        f.set(k処理状況, 1, before);
        const int code = testsupport::runUnderFileSizeLimit(8 * 1024, [&] {
            f.run(target);
            const std::vector<QString> shown = f.messages();
            if (shown.size() != 1) return 1;
            if (!shown[0].startsWith(u"統合先QV5辞書の作成に失敗しました。辞書名 ["_qs + target + u"]\n"_qs) ||
                !shown[0].endsWith(u"\n統合先QV5辞書は元のままです。"_qs))
                return 2;
            if (f.cell(k処理状況, 1) != before || f.cell(k作業対象, 1) != u"1"_qs) return 3;
            return 0;
        });
        EXPECT_EQ(code, 0) << "1: not one message, 2: the message does not say the target was kept, "
                              "3: row 1 does not show its state of before";
        EXPECT_EQ(testsupport::fileBytes(target), old);
        EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(u".tmp"_qs), QStringList());
    }
}

// A file system with a few kilobytes free, as the user meets it: the message names the target and the
// full disk.
TEST(MergeRun, ADiskWithAFewKilobytesFreeIsNamedAsFull)
{
    MergeFixture f;
    const QString a = f.path(u"a.qv5"_qs), old = f.path(u"old.qv5"_qs), small = f.path(u"small"_qs);
    buildDictionary(a, {{"電子", "electron"}});
    buildDictionary(old, numberedTerms(300));
    const QByteArray oldBytes = testsupport::fileBytes(old);
    ASSERT_GT(oldBytes.size(), 100 * 1024);
    ASSERT_TRUE(QDir().mkpath(small));
    const QString target = small + u"/t.qv5"_qs;
    f.add(a);
    const int code = testsupport::runOnSmallDisk(small.toStdString(), 512, [&] {
        if (!QFile::copy(old, target) || !testsupport::fillLeaving(small.toStdString(), 8 * 1024)) return 1;
        f.run(target);
        if (f.messages() != std::vector<QString>{u"統合先QV5辞書の作成に失敗しました。辞書名 ["_qs + target +
                                                 u"]\nディスクの空き容量が不足しています。\n"
                                                 "統合先QV5辞書は元のままです。"_qs})
            return 2;
        if (f.cell(k処理状況, 1) != u"未処理"_qs) return 3;
        if (testsupport::fileBytes(target) != oldBytes) return 4;
        if (!QDir(small).entryList(QDir::Files | QDir::Hidden).filter(u".tmp"_qs).isEmpty()) return 5;
        return 0;
    });
    if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
    EXPECT_EQ(code, 0) << "1: no full disk made, 2: the message does not name the target, the full disk and that "
                          "the target was kept, 3: row 1 does not show its state of before, 4: the target changed, "
                          "5: a temporary file left";
}

// A merge over an old target on file systems from too small to enough, stepping through the sizes that
// take the new target's log but not the target with the log folded in: each size either merges, with a
// target that is whole by itself (SQLite's check of the file read alone, every record of the source), or
// says why and that the target was kept, with the old target byte for byte and the row not marked merged.
// Either way nothing is left beside the target.
TEST(MergeRun, OnADiskOfAnySizeTheTargetIsReplacedWholeOrNotAtAll)
{
    MergeFixture f;
    const QString big = f.path(u"big.qv5"_qs), oldTarget = f.path(u"old.qv5"_qs), small = f.path(u"small"_qs);
    buildDictionary(big, numberedTerms(4000));
    buildDictionary(oldTarget, numberedTerms(300));
    const std::size_t records = readStored(big).size();
    const QByteArray old = testsupport::fileBytes(oldTarget);
    ASSERT_TRUE(QDir().mkpath(small));
    const QString target = small + u"/t.qv5"_qs;
    f.add(big);
    std::vector<bool> merged;
    for (const unsigned kilobytes : {1024u, 1600u, 2000u, 2400u, 2800u, 3600u}) {
        SCOPED_TRACE(kilobytes);
        f.prompter.asked.clear();
        f.set(k作業対象, 1, u"1"_qs);
        f.set(k処理状況, 1, u"未処理"_qs);
        const int code = testsupport::runOnSmallDisk(small.toStdString(), kilobytes, [&] {
            if (!QFile::copy(oldTarget, target)) return 1;
            f.run(target);
            if (QDir(small).entryList(QDir::Files | QDir::Hidden | QDir::System) != QStringList{u"t.qv5"_qs}) return 2;
            const std::vector<QString> shown = f.messages();
            if (shown.empty()) {
                if (f.cell(k処理状況, 1) != u"OK"_qs) return 3;
                if (testsupport::integrityAlone(target.toStdString()) != "ok") return 4;
                return readStored(target).size() == records ? 10 : 5;
            }
            if (shown.size() != 1 ||
                !shown[0].endsWith(u"\nディスクの空き容量が不足しています。\n統合先QV5辞書は元のままです。"_qs))
                return 6;
            if (f.cell(k作業対象, 1) != u"1"_qs || f.cell(k処理状況, 1) != u"未処理"_qs) return 7;
            return testsupport::fileBytes(target) == old ? 20 : 8;
        });
        if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
        EXPECT_TRUE(code == 10 || code == 20)
            << code
            << " (1: no old target, 2: a file left beside the target, 3: no message, but the row not "
               "OK, 4: a target that is not whole alone, 5: a target without every record, 6: the message "
               "does not name the full disk and the kept target, 7: the row shown as merged, 8: the old "
               "target changed)";
        merged.push_back(code == 10);
    }
    EXPECT_FALSE(merged.front()) << "the smallest disk holds the target: the table starts too high";
    EXPECT_TRUE(merged.back()) << "the largest disk does not hold the target";
}

TEST(MergeRun, ASymbolicLinkTargetStaysALink)
{
    MergeFixture f;
    const QString a = f.path(u"a.qv5"_qs), real = f.path(u"real.qv5"_qs), link = f.path(u"link.qv5"_qs);
    buildDictionary(a, {{"電子", "electron"}});
    emptyDictionary(real);
    ASSERT_TRUE(QFile::link(real, link));
    f.add(a);
    f.run(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readStored(real).size(), 2u);
}

TEST(MergeRun, TheLastEntryNumberEndsTheRun)
{
    MergeFixture f;
    const QString a = f.path(u"a.qv5"_qs), b = f.path(u"b.qv5"_qs), target = f.path(u"t.qv5"_qs);
    buildDictionary(a, {{"電子", "electron"}, {"出力", "output"}});
    buildDictionary(b, {{"入力", "input"}});
    f.add(a);
    f.add(b);
    f.run(target, kMergeLastEntryNumber - 1);
    // The first entry takes 9999999; the second would wrap to 0000000.
    EXPECT_EQ(f.cell(kｴﾗｰﾒｯｾｰｼﾞ, 1), u"DBの挿入に失敗しました。"_qs);
    EXPECT_EQ(f.cell(k処理状況, 1), u"処理中"_qs);
    EXPECT_EQ(f.cell(k作業対象, 1), u"1"_qs);
    EXPECT_EQ(f.cell(k処理状況, 2), u"未処理"_qs);
    EXPECT_EQ(numbers(readStored(target)), (std::vector<std::string>{"9999999", "9999999"}));
}

TEST(MergeRun, StopTakesEffectBeforeTheNextRow)
{
    MergeFixture f;
    const QString a = f.path(u"a.qv5"_qs), b = f.path(u"b.qv5"_qs), target = f.path(u"t.qv5"_qs);
    buildDictionary(a, {{"電子", "electron"}});
    buildDictionary(b, {{"入力", "input"}});
    f.add(a);
    f.add(b);
    f.abort = true;  // left over from an earlier run: cleared when the copying starts
    int pumps = 0;
    std::vector<int32_t> values;
    f.hooks.processEvents = [&] {
        if (++pumps == 2) f.abort = true;  // 中止 while row 1 was copied
    };
    f.hooks.progress = [&](int32_t minimum, int32_t maximum, int32_t value) {
        EXPECT_EQ(minimum, 1);
        EXPECT_EQ(maximum, 5);
        values.push_back(value);
    };
    f.run(target);
    EXPECT_EQ(f.cell(k処理状況, 1), u"OK"_qs);
    EXPECT_EQ(f.cell(k処理状況, 2), u"未処理"_qs);
    EXPECT_EQ(values, (std::vector<int32_t>{2, 2, 5, 1}));
    expectCopied(readStored(target), {readStored(a)}, {"0000001", "0000001"});
}

}  // namespace
