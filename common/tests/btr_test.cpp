/*
 * Tests for the dictionary look-up wrappers over the record library: opening and closing, prefix
 * and whole-headword finds with their range re-check, the key-zero walk, entry-number reads,
 * dictionary creation with pacing, field decoding, key narrowing and error text. A ten-entry
 * dictionary is built once per suite by BtrDictionary, and each of its tests opens it into a fresh
 * position block in SetUp and closes it in TearDown. The other tests build their own files in
 * temporary folders. The tests treat a positive status as the library's own, which leaves the
 * fields untouched. A non-positive one such as BtrOutOfRange leaves the record it read in the
 * fields.
 */
#include "common/internal/mdlBtrLibrary.h"
#include "common/mdlBtr.h"
#include "common/mdlMsg.h"
#include "testsupport/base/dictionary.h"
#include "testsupport/qt_print.h"

#include "lib/dictdb/dllqv5.h"
#include "platform/cp932/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One source line: reading, Japanese standard notation, English standard notation 1; the other
// columns of the fifteen stay empty.
QString sourceLine(const QString &reading, const QString &japanese, const QString &english)
{
    // Fifteen empty strings, so joining them gives fourteen tabs even when only columns 0, 1 and 4
    // are filled.
    QStringList columns(15);
    columns[0] = reading;
    columns[1] = japanese;
    columns[4] = english;
    return columns.join(u'\t');
}

// A ten-entry dictionary built with the library, numbered 1 to 10. English headwords: electron,
// computer, analog, abcd, kilo, kilogram, a-b, output, power (no stems: none ends in y, f or e).
class BtrDictionary : public ::testing::Test {
protected:
    // Built once for the whole suite. Twelve source lines give a LineCount of 10, so the two
    // leading lines are not counted as entries. Output and power share 出力, so 出力 is held by
    // entries 8 and 9.
    static void SetUpTestSuite()
    {
        // Held through static pointers and deleted in TearDownTestSuite; destroying the
        // QTemporaryDir removes the folder and the dictionary in it.
        folder = new QTemporaryDir;
        const QStringList lines = {
            u"見出し"_qs,
            u"二行目"_qs,
            sourceLine(u"でんし"_qs, u"電子"_qs, u"electron"_qs),
            sourceLine(u"でんしけいさんき"_qs, u"電子計算機"_qs, u"computer"_qs),
            sourceLine(u"あなろぐ"_qs, u"アナログ"_qs, u"analog"_qs),
            sourceLine(u"はんけい"_qs, u"半径"_qs, u"abcd"_qs),
            sourceLine(u"きろ"_qs, u"キロ"_qs, u"kilo"_qs),
            sourceLine(u"きろぐらむ"_qs, u"キログラム"_qs, u"kilogram"_qs),
            sourceLine(u"えーからびー"_qs, u"Ａ～Ｂ"_qs, u"a-b"_qs),
            sourceLine(u"しゅつりょく"_qs, u"出力"_qs, u"output"_qs),
            sourceLine(u"しゅつりょく"_qs, u"出力"_qs, u"power"_qs),
            sourceLine(u"にゅうりょく"_qs, u"入力"_qs, u"input"_qs),
        };
        // The file name carries a space and kanji, so the open has to carry the path over into
        // code page 932.
        path = new QString(folder->filePath(u"辞書 テスト.qv5"_qs));
        // The source is handed over as code page 932 text with CRLF endings, including one after
        // the last line.
        const testsupport::DictionaryBuild built =
            testsupport::buildDictionary(cp932::fromUtf8((lines.join(u"\r\n"_qs) + u"\r\n"_qs).toStdString()),
                                         folder->filePath(u"source.txt"_qs).toStdString(), path->toStdString());
        ASSERT_EQ(built.code, DicCreateOk) << built.messages;
        ASSERT_EQ(built.result.LineCount, 10u);
    }
    static void TearDownTestSuite()
    {
        delete path;
        delete folder;
    }
    // Each test starts from a freshly opened block, so no position carries over between tests.
    void SetUp() override { ASSERT_EQ(Btr_Open(*path, pos), 0); }
    void TearDown() override { EXPECT_EQ(Btr_Close(pos), 0); }

    static QTemporaryDir *folder;
    static QString *path;
    PosBlock pos;
    // Shared by the look-ups inside one test; cases reset it when they need to see what a call
    // changed.
    DicFields fields;
    int16_t length = 0;
};

QTemporaryDir *BtrDictionary::folder = nullptr;
QString *BtrDictionary::path = nullptr;

// Selects Btr_FindByPrefix or Btr_FindByMidashi for a case.
enum class Find { Prefix, Midashi };

struct HeadwordCase {
    const char *name;
    Find find;
    QString term;
    QString je;
    // 0 when found, 9 at the end of the file, or BtrOutOfRange when the record read lies outside
    // the term.
    int16_t status;
    QString midashi;  // of the record read; unchecked when the status is a library status
    QString no;
};

TEST_F(BtrDictionary, HeadwordLookUpsWithTheRangeReCheck)
{
    // In English (flag 1) the first headword in the folded order is a-b, because '-' sorts before
    // every letter. That is why an empty prefix term lands on a-b, and an empty whole-headword
    // term reads it but then reports BtrOutOfRange.
    const HeadwordCase cases[] = {
        {"prefix: ABC finds abcd, letter case ignored", Find::Prefix, u"ABC"_qs, u"1"_qs, 0, u"abcd"_qs, u"0000004"_qs},
        {"whole headword: ABC is not abcd", Find::Midashi, u"ABC"_qs, u"1"_qs, BtrOutOfRange, u"abcd"_qs,
         u"0000004"_qs},
        {"whole headword: Kilo finds kilo", Find::Midashi, u"Kilo"_qs, u"1"_qs, 0, u"kilo"_qs, u"0000005"_qs},
        {"full width is looked up narrowed", Find::Prefix, u"ＡＢＣ"_qs, u"1"_qs, 0, u"abcd"_qs, u"0000004"_qs},
        {"full-width katakana meet the narrowed headword", Find::Midashi, u"アナログ"_qs, u"0"_qs, 0, u"ｱﾅﾛｸﾞ"_qs,
         u"0000003"_qs},
        {"half-width katakana as typed", Find::Midashi, u"ｱﾅﾛｸﾞ"_qs, u"0"_qs, 0, u"ｱﾅﾛｸﾞ"_qs, u"0000003"_qs},
        {"the full-width tilde stays full width", Find::Midashi, u"Ａ～Ｂ"_qs, u"0"_qs, 0, u"A～B"_qs, u"0000007"_qs},
        {"麋 in a term stands for the tilde", Find::Midashi, u"A麋B"_qs, u"0"_qs, 0, u"A～B"_qs, u"0000007"_qs},
        {"a half-width tilde is another character", Find::Midashi, u"A~B"_qs, u"0"_qs, BtrOutOfRange, QString(),
         QString()},
        {"Japanese prefix", Find::Prefix, u"電子計"_qs, u"0"_qs, 0, u"電子計算機"_qs, u"0000002"_qs},
        {"the language flag keeps the languages apart", Find::Prefix, u"電子"_qs, u"1"_qs, 9, QString(), QString()},
        {"empty term: prefix gives the first English headword", Find::Prefix, QString(), u"1"_qs, 0, u"a-b"_qs,
         u"0000007"_qs},
        {"empty term: no empty headword", Find::Midashi, QString(), u"1"_qs, BtrOutOfRange, u"a-b"_qs, u"0000007"_qs},
        {"past the last headword: end of file, unchanged", Find::Prefix, u"zzz"_qs, u"1"_qs, 9, QString(), QString()},
    };
    for (const HeadwordCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the fields and planting a Kaisetu marker lets a positive status show that
        // nothing was decoded.
        fields = DicFields{};
        fields.Kaisetu = u"untouched"_qs;
        const int16_t status = c.find == Find::Prefix ? Btr_FindByPrefix(pos, fields, length, c.term, c.je)
                                                      : Btr_FindByMidashi(pos, fields, length, c.term, c.je);
        EXPECT_EQ(status, c.status);
        if (status > 0) {
            EXPECT_EQ(fields.Kaisetu, u"untouched"_qs) << "a library status leaves the fields alone";
        } else if (!c.midashi.isNull()) {
            EXPECT_EQ(fields.Midashi, c.midashi);
            EXPECT_EQ(fields.No, c.no);
        }
    }
}

// The lean forms answer exactly as the full ones and decode the fields asked for plus those of the
// range re-check; the rest keep what they held.
TEST_F(BtrDictionary, LeanLookUpsAnswerAsTheFullOnes)
{
    struct Case {
        const char *name;
        Find find;
        QString term, je;
    };
    // Each case runs the full form and then the lean form with DicFieldMidashi on the same block,
    // and the two are compared.
    const Case cases[] = {
        {"prefix found", Find::Prefix, u"電子計"_qs, u"0"_qs},
        {"prefix past the range", Find::Prefix, u"電池"_qs, u"0"_qs},
        {"whole headword found", Find::Midashi, u"Kilo"_qs, u"1"_qs},
        {"whole headword out of range", Find::Midashi, u"ABC"_qs, u"1"_qs},
        {"end of file", Find::Prefix, u"zzz"_qs, u"1"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DicFields full, lean;
        lean.Yomi = u"untouched"_qs;
        int16_t fullLength = 0, leanLength = 0;
        const bool prefix = c.find == Find::Prefix;
        const int16_t expected = prefix ? Btr_FindByPrefix(pos, full, fullLength, c.term, c.je)
                                        : Btr_FindByMidashi(pos, full, fullLength, c.term, c.je);
        const int16_t status = prefix ? Btr_FindByPrefix(pos, lean, leanLength, c.term, c.je, DicFieldMidashi)
                                      : Btr_FindByMidashi(pos, lean, leanLength, c.term, c.je, DicFieldMidashi);
        EXPECT_EQ(status, expected);
        // A library status decodes nothing in either form, so there is nothing to compare.
        if (status > 0) continue;
        EXPECT_EQ(leanLength, fullLength);
        EXPECT_EQ(lean.Midashi, full.Midashi);
        EXPECT_EQ(lean.JE, full.JE) << "the re-check reads it";
        EXPECT_EQ(lean.Yomi, u"untouched"_qs);
        // lean starts empty, and No is neither asked for nor read by the headword re-check, so it
        // stays empty.
        EXPECT_TRUE(lean.No.isEmpty());
    }
    DicFields lean;
    // The number-and-kind re-check reads No, so No is decoded as well as the headword asked for.
    ASSERT_EQ(Btr_FindByNoTyp(pos, lean, length, u"1"_qs, u"0000004"_qs, u"0"_qs, DicFieldMidashi), 0);
    EXPECT_EQ(lean.Midashi, u"abcd"_qs);
    EXPECT_EQ(lean.No, u"0000004"_qs) << "the re-check reads it";
    EXPECT_TRUE(lean.Yomi.isEmpty());
}

// Entries 8 and 9 share 出力. Next moves on from the current position and re-checks the headword, so
// the third call steps past both and reports BtrOutOfRange.
TEST_F(BtrDictionary, NextWalksRecordsOfTheSameHeadword)
{
    ASSERT_EQ(Btr_FindByMidashi(pos, fields, length, u"出力"_qs, u"0"_qs), 0);
    EXPECT_EQ(fields.No, u"0000008"_qs);
    ASSERT_EQ(Btr_FindByMidashiNext(pos, fields, length, u"出力"_qs, u"0"_qs), 0);
    EXPECT_EQ(fields.No, u"0000009"_qs);
    EXPECT_EQ(fields.Yomi, u"しゅつりょく"_qs);
    EXPECT_EQ(Btr_FindByMidashiNext(pos, fields, length, u"出力"_qs, u"0"_qs), BtrOutOfRange);
    EXPECT_NE(fields.Midashi, u"出力"_qs) << "the fields hold the record after the range";
    // Records built by the library carry a variable part, so the length passed back exceeds the
    // fixed part.
    EXPECT_GT(length, DicFixedPartSize) << "the library's stored length is passed back";
}

// Ten entries in two languages give 20 records. An empty term matches every key, so the walk only
// ends on status 9.
TEST_F(BtrDictionary, TheKeyZeroWalkSeesEveryRecordOfBothLanguagesInHeadwordOrder)
{
    QStringList walked;
    int16_t status = Btr_FindPrefixAll(pos, fields, length, QString());
    while (status == 0) {
        walked << fields.Midashi;
        status = Btr_FindPrefixAllNext(pos, fields, length, QString());
    }
    EXPECT_EQ(status, 9) << "an empty term ends only at the end of the file";
    ASSERT_EQ(walked.size(), 20);
    // Letter case folded, bytes of code page 932 (a full-width tilde is 0x81 0x60): English first, then
    // kanji, then half-width katakana.
    EXPECT_EQ(walked.mid(0, 4), (QStringList{u"a-b"_qs, u"abcd"_qs, u"analog"_qs, u"A～B"_qs}));
    // Katakana headwords are stored in half-width form (アナログ as ｱﾅﾛｸﾞ, キロ as ｷﾛ), and these three
    // close the walk.
    EXPECT_EQ(walked.mid(17), (QStringList{u"ｱﾅﾛｸﾞ"_qs, u"ｷﾛ"_qs, u"ｷﾛｸﾞﾗﾑ"_qs}));
}

// The steps share one block, so each Next continues from the record left by the step before it.
TEST_F(BtrDictionary, TheKeyZeroWalkNarrowsItsTermAndEndsItsRange)
{
    struct Step {
        const char *name;
        bool next;
        QString term;
        int16_t status;
        QString midashi;
    };
    // Both terms are narrowed first: ＡＢ becomes AB and finds abcd, and its Next reads analog,
    // which does not start with AB. KI finds kilo, then kilogram, then output, which ends the
    // range. The key-zero walk does not separate the languages, so ＺＺ reads past the English
    // records into a Japanese one.
    const Step steps[] = {
        {"full-width letters find the half-width headword", false, u"ＡＢ"_qs, 0, u"abcd"_qs},
        {"the next headword lies outside the term", true, u"ＡＢ"_qs, BtrOutOfRange, u"analog"_qs},
        {"letter case is ignored", false, u"KI"_qs, 0, u"kilo"_qs},
        {"a longer headword with the term", true, u"KI"_qs, 0, u"kilogram"_qs},
        {"past the range", true, u"KI"_qs, BtrOutOfRange, u"output"_qs},
        {"a term after every English headword reads a Japanese one", false, u"ＺＺ"_qs, BtrOutOfRange, QString()},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        const int16_t status = s.next ? Btr_FindPrefixAllNext(pos, fields, length, s.term)
                                      : Btr_FindPrefixAll(pos, fields, length, s.term);
        EXPECT_EQ(status, s.status);
        if (!s.midashi.isNull()) {
            EXPECT_EQ(fields.Midashi, s.midashi);
        }
    }
}

// Look-ups by language, entry number and kind.
TEST_F(BtrDictionary, NumberAndKindLookUp)
{
    struct Case {
        const char *name;
        QString je, no, typ;
        int16_t status;
        QString midashi;
    };
    // No record holds language 0, entry 3, kind 1, so the read lands on the next key, Japanese
    // entry 4 (半径), and the re-check ends the range.
    const Case cases[] = {
        {"Japanese standard notation of entry 3", u"0"_qs, u"0000003"_qs, u"0"_qs, 0, u"ｱﾅﾛｸﾞ"_qs},
        {"English standard notation of entry 4", u"1"_qs, u"0000004"_qs, u"0"_qs, 0, u"abcd"_qs},
        {"entry 3 has no synonym: the next entry is out of range", u"0"_qs, u"0000003"_qs, u"1"_qs, BtrOutOfRange,
         u"半径"_qs},
        {"past the last record: end of file", u"1"_qs, u"9999999"_qs, u"0"_qs, 9, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fields = DicFields{};
        EXPECT_EQ(Btr_FindByNoTyp(pos, fields, length, c.je, c.no, c.typ), c.status);
        if (!c.midashi.isNull()) {
            EXPECT_EQ(fields.Midashi, c.midashi);
        }
    }
}

// The key is the language flag plus the narrowed term. 254 'a' make 255 bytes, and 127 kanji at
// two code page 932 bytes each plus the flag also make 255, so both are refused before the library
// is asked.
TEST_F(BtrDictionary, AKeyLongerThanTheLibraryTakesIsRefused)
{
    fields.Kaisetu = u"untouched"_qs;
    EXPECT_EQ(Btr_FindByPrefix(pos, fields, length, QString(254, QChar(u'a')), u"1"_qs), BtrKeyTooLong);
    EXPECT_EQ(Btr_FindByMidashi(pos, fields, length, QString(127, QChar(u'漢')), u"0"_qs), BtrKeyTooLong);
    EXPECT_EQ(fields.Kaisetu, u"untouched"_qs);
    // 253 bytes of term and the flag fit exactly: the library is asked, finds abcd after the key, and
    // the re-check ends the range.
    EXPECT_EQ(Btr_FindByPrefix(pos, fields, length, QString(253, QChar(u'a')), u"1"_qs), BtrOutOfRange);
    EXPECT_EQ(fields.Midashi, u"abcd"_qs);
}

// The block starts out filled with 0x7F, so the final check shows that both failed opens still set
// every byte to a blank.
TEST(BtrOpen, FillsThePositionBlockAndReportsTheLibrarysStatus)
{
    QTemporaryDir dir;
    PosBlock pos;
    std::memset(pos.Bytes, 0x7F, sizeof pos.Bytes);
    const int16_t status = Btr_Open(dir.filePath(u"missing.qv5"_qs), pos);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, BtrManagerInactive);
    // © cannot be written in code page 932, so the name is refused with BtrBadFileName.
    EXPECT_EQ(Btr_Open(dir.filePath(u"Ω©.qv5"_qs), pos), BtrBadFileName) << "© has no code page 932 form";
    for (char byte : pos.Bytes) ASSERT_EQ(byte, ' ');
}

// Rebinding to a library that cannot be loaded switches every wrapper to its inactive path. Open,
// close and create return BtrManagerInactive, and the look-ups return BtrOutOfRange with cleared
// fields.
TEST(BtrWithoutLibrary, OpenAndCloseFailAndLookUpsEndTheRange)
{
    ASSERT_FALSE(mdlbtr_detail::rebindDllqv5("libdllqv5-not-installed.so"));
    PosBlock pos;
    DicFields fields;
    fields.Midashi = u"stale"_qs;
    fields.Kaisetu = u"stale"_qs;
    int16_t length = 7;
    EXPECT_EQ(Btr_Open(u"/any/a.qv5"_qs, pos), BtrManagerInactive);
    EXPECT_EQ(Btr_FindByPrefix(pos, fields, length, u"a"_qs, u"1"_qs), BtrOutOfRange);
    EXPECT_EQ(fields, DicFields{});
    fields.No = u"stale"_qs;
    EXPECT_EQ(Btr_FindByNoTyp(pos, fields, length, u"0"_qs, u"0000001"_qs, u"0"_qs), BtrOutOfRange);
    EXPECT_EQ(fields, DicFields{});
    EXPECT_EQ(Btr_FindByMidashiNext(pos, fields, length, u"a"_qs, u"1"_qs), BtrOutOfRange);
    EXPECT_EQ(Btr_Close(pos), BtrManagerInactive);
    // The text carries CODE=20, which is the value of BtrManagerInactive.
    EXPECT_EQ(Msg_DbError(Btr_Close(pos)), u"辞書DBエラーが発生しました。[CODE=20]"_qs);
    DicCreateSummary summary;
    summary.Messages = u"stale"_qs;
    EXPECT_EQ(Btr_DicCreate(0, u"/any/a.txt"_qs, u"/any/a.qv5"_qs, summary), BtrManagerInactive);
    EXPECT_EQ(summary, DicCreateSummary{});
    // Binds the real library again, so later tests in the same process can reach it.
    ASSERT_TRUE(mdlbtr_detail::rebindDllqv5(mdlbtr_detail::kDllqv5FileName));
}

// Records what the build's pacing saw, in order.
class RecordingPacing final : public DicCreatePacing {
public:
    // Holds a reference rather than a copy, so countPhase records JeCount as it is at the moment
    // of the call. The summary has to outlive the pacing.
    explicit RecordingPacing(const DicCreateSummary &summary) : summary_(summary) {}
    void countPhase() override { calls << u"phase %1"_qs.arg(summary_.JeCount); }
    void processEvents() override { calls << u"events"_qs; }
    QStringList calls;

private:
    const DicCreateSummary &summary_;
};

// Two header lines come first, then a line without a Japanese notation, which is skipped and named
// in the messages, then two entries.
TEST(BtrDicCreate, BuildsNumbersAndPaces)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"辞書 ソース.txt"_qs);
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QStringList lines = {u"h1"_qs, u"h2"_qs, sourceLine(u"a"_qs, QString(), u"lonely"_qs),
                               sourceLine(u"でんし"_qs, u"電子"_qs, u"electron"_qs),
                               sourceLine(u"にゅうりょく"_qs, u"入力"_qs, u"input"_qs)};
    file.write(QByteArray::fromStdString(cp932::fromUtf8((lines.join(u"\r\n"_qs) + u"\r\n"_qs).toStdString())));
    file.close();
    struct Case {
        const char *name;
        int16_t mode;
        const char16_t *numberOfInput;
    };
    const Case cases[] = {
        {"mode 1 numbers by source line", 1, u"0000005"},
        {"mode 0 numbers the entries taken", 0, u"0000002"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dictionary = dir.filePath(u"結果 %1.qv5"_qs.arg(c.mode));
        DicCreateSummary summary;
        RecordingPacing pacing(summary);
        EXPECT_EQ(Btr_DicCreate(c.mode, source, dictionary, summary, &pacing), DicCreateWarning);
        EXPECT_EQ(summary.JeCount, 2);
        EXPECT_EQ(summary.LineCount, 2);
        EXPECT_GE(summary.EjCount, 2);
        EXPECT_FALSE(summary.Messages.isEmpty()) << "the skipped line is named";
        // JeCount is 0 at the first phase and 2 at the second, so the counts are copied into the
        // summary between the two phases.
        EXPECT_EQ(pacing.calls, (QStringList{u"phase 0"_qs, u"phase 2"_qs, u"events"_qs}))
            << "the result is copied between the two phases";
        PosBlock pos;
        ASSERT_EQ(Btr_Open(dictionary, pos), 0);
        DicFields fields;
        int16_t length = 0;
        EXPECT_EQ(Btr_FindByMidashi(pos, fields, length, u"入力"_qs, u"0"_qs), 0);
        EXPECT_EQ(fields.No, QString::fromUtf16(c.numberOfInput));
        Btr_Close(pos);
    }
}

// Each failure leaves the summary at zero and creates no dictionary file, but the pacing is still
// called three times.
TEST(BtrDicCreate, FailuresKeepTheSummaryEmpty)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QString source, dictionary;
        int16_t status;
    };
    const Case cases[] = {
        {"missing source", dir.filePath(u"none.txt"_qs), dir.filePath(u"a.qv5"_qs), int16_t(DicCreateError)},
        {"a path code page 932 cannot express", dir.filePath(u"©.txt"_qs), dir.filePath(u"a.qv5"_qs), BtrBadFileName},
        {"a dictionary path code page 932 cannot express", dir.filePath(u"a.txt"_qs), dir.filePath(u"©.qv5"_qs),
         BtrBadFileName},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DicCreateSummary summary;
        RecordingPacing pacing(summary);
        EXPECT_EQ(Btr_DicCreate(0, c.source, c.dictionary, summary, &pacing), c.status);
        EXPECT_EQ(summary.JeCount, 0);
        EXPECT_EQ(summary.LineCount, 0);
        EXPECT_EQ(pacing.calls.size(), 3) << "the pacing runs whatever the result";
        EXPECT_FALSE(QFile::exists(c.dictionary));
    }
}

// Only the text before the first NUL is taken, so the 'x' placed after it is ignored.
TEST(BtrCopyCreateResult, CopiesCountsAndCutsTheMessages)
{
    DicCreateResult result;
    std::memset(&result, 0, sizeof result);
    result.JeCount = 3;
    result.EjCount = 5;
    result.LineCount = 2;
    const std::string text = cp932::fromUtf8("3行目 標準表記なし\r\n");
    std::memcpy(result.Messages, text.data(), text.size());
    result.Messages[text.size() + 1] = 'x';  // after the NUL: not read
    DicCreateSummary summary;
    Btr_CopyCreateResult(result, summary);
    EXPECT_EQ(summary, (DicCreateSummary{3, 5, 2, u"3行目 標準表記なし\r\n"_qs}));
    std::memset(result.Messages, 'a', sizeof result.Messages);  // no NUL at all
    Btr_CopyCreateResult(result, summary);
    // With no NUL anywhere, the whole buffer is taken: 960 characters.
    EXPECT_EQ(summary.Messages, QString(960, u'a'));
}

// Each text field is decoded up to its first NUL, or whole when it has none. Yomi, filled from end
// to end, gives all 201 characters. Bunya starts with a NUL, so it becomes empty and replaces
// "old".
TEST(BtrRecToFields, DecodesEachFieldUpToItsNul)
{
    DicRecord record;
    std::memset(&record, 0, sizeof record);
    const std::string midashi = cp932::fromUtf8("電子計算機");
    std::memcpy(record.Midashi, midashi.data(), midashi.size());
    std::memcpy(record.JE, "0", 1);
    std::memcpy(record.No, "0000123", 7);  // code fields carry no terminator
    std::memcpy(record.Typ, "0", 1);
    std::memcpy(record.HideFlg, "1", 1);
    std::memcpy(record.Hinshi, "12", 2);
    std::memcpy(record.TagMidashiFlg, "1", 1);
    std::memcpy(record.TagMidashi, "H<sub>2</sub>O\0junk", 19);
    std::memset(record.Yomi, 'y', sizeof record.Yomi);          // no NUL at all: taken whole
    std::memcpy(record.ImgFiles, "fig~1.gif\\fig2.gif\\", 20);  // backslashes stay the separators
    std::memcpy(record.Bunya, "\0after", 6);
    const std::string kaisetu = cp932::fromUtf8("解説です。");
    std::memcpy(record.Kaisetu, kaisetu.data(), kaisetu.size());

    DicFields fields;
    fields.Bunya = u"old"_qs;
    Btr_RecToFields(record, fields);
    DicFields expected;
    expected.Midashi = u"電子計算機"_qs;
    expected.JE = u"0"_qs;
    expected.No = u"0000123"_qs;
    expected.Typ = u"0"_qs;
    expected.HideFlg = u"1"_qs;
    expected.Hinshi = u"12"_qs;
    expected.TagMidashiFlg = u"1"_qs;
    expected.TagMidashi = u"H<sub>2</sub>O"_qs;
    expected.Yomi = QString(201, QChar(u'y'));
    expected.ImgFiles = u"fig~1.gif\\fig2.gif\\"_qs;
    expected.Bunya = QString();
    expected.Kaisetu = u"解説です。"_qs;
    EXPECT_EQ(fields, expected);
}

// Decoding into a DicFields that already held a record: only the fields asked for change, a shorter
// or emptied field loses its old tail, and a copy taken of a field (as a grid keeps one) keeps the
// old value.
TEST(BtrRecToFields, DecodesOnlyTheFieldsAskedForAndLeavesCopiesAlone)
{
    // Builds a zeroed record with only the headword, language, number and explanation set.
    auto record = [](const char *midashiUtf8, const char *no, const char *kaisetuUtf8) {
        DicRecord r;
        std::memset(&r, 0, sizeof r);
        const std::string midashi = cp932::fromUtf8(midashiUtf8), kaisetu = cp932::fromUtf8(kaisetuUtf8);
        std::memcpy(r.Midashi, midashi.data(), midashi.size());
        std::memcpy(r.JE, "0", 1);
        std::memcpy(r.No, no, 7);
        std::memcpy(r.Kaisetu, kaisetu.data(), kaisetu.size());
        return r;
    };
    DicFields fields;
    Btr_RecToFields(record("電子計算機", "0000001", "計算する機械"), fields);
    const DicFields before = fields;
    const QString midashiCopy = fields.Midashi, noCopy = fields.No;

    // The mask limits decoding to Midashi and Kaisetu; an empty explanation empties Kaisetu, and
    // No keeps 0000001.
    Btr_RecToFields(record("電子", "0000002", ""), fields, DicFieldMidashi | DicFieldKaisetu);
    EXPECT_EQ(fields.Midashi, u"電子"_qs);
    EXPECT_EQ(fields.Kaisetu, QString()) << "an emptied field is empty";
    EXPECT_EQ(fields.No, u"0000001"_qs) << "not asked for: as it was";
    EXPECT_EQ(midashiCopy, before.Midashi);
    EXPECT_EQ(noCopy, u"0000001"_qs);

    Btr_RecToFields(record("abc", "0000003", "x"), fields);
    EXPECT_EQ(fields.Midashi, u"abc"_qs);
    EXPECT_EQ(fields.No, u"0000003"_qs);
    EXPECT_EQ(fields.Kaisetu, u"x"_qs);
    EXPECT_EQ(noCopy, u"0000001"_qs) << "the copy taken before still holds the old number";
    DicFields fresh;
    Btr_RecToFields(record("abc", "0000003", "x"), fresh);
    // A full decode over old values has to match a decode into fresh fields, which shows that no
    // old tail survives.
    EXPECT_EQ(fields, fresh) << "decoding over old values gives what decoding afresh gives";
}

// Everything from the first NUL on is dropped, and an empty or NUL-first text gives an empty
// string.
TEST(BtrCutAtNul, CutsBeforeTheFirstNul)
{
    struct Case {
        const char *name;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"no NUL", u"abc"_qs, u"abc"_qs},
        {"NUL first", QString(u"\0abc"_qs), QString()},
        {"NUL inside", QString(u"ab\0c\0d"_qs), u"ab"_qs},
        {"empty", QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Btr_CutAtNul(c.text), c.expected);
    }
}

TEST(BtrNarrowKey, BuildsTheHeadwordKey)
{
    struct Case {
        const char *name;
        QString term;
        QString je;
        QString key;
    };
    // The language flag comes first, then the narrowed term. Full-width letters and digits become
    // half width, and ガ splits into the two characters ｶﾞ. Both tildes stay as they are, 麋 becomes
    // ～, and an empty term leaves only the flag.
    const Case cases[] = {
        {"full-width letters and digits", u"ＡＢＣ１２３"_qs, u"1"_qs, u"1ABC123"_qs},
        {"voiced katakana split in two", u"ガス"_qs, u"0"_qs, u"0ｶﾞｽ"_qs},
        {"full-width tilde kept", u"Ａ～Ｂ"_qs, u"0"_qs, u"0A～B"_qs},
        {"half-width tilde kept", u"a~b"_qs, u"1"_qs, u"1a~b"_qs},
        {"placeholder becomes the tilde", u"A麋B"_qs, u"0"_qs, u"0A～B"_qs},
        {"kanji and hiragana unchanged", u"電子けいさん"_qs, u"0"_qs, u"0電子けいさん"_qs},
        {"empty term", QString(), u"1"_qs, u"1"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Btr_NarrowKey(c.term, c.je), c.key);
    }
}

TEST(MsgDbError, GivesTheErrorTextWithTheStatus)
{
    const std::pair<int16_t, QString> cases[] = {
        {12, u"辞書DBエラーが発生しました。[CODE=12]"_qs},
        {-1, u"辞書DBエラーが発生しました。[CODE=-1]"_qs},
        {0, u"辞書DBエラーが発生しました。[CODE=0]"_qs},
        {20, u"辞書DBエラーが発生しました。[CODE=20]"_qs},
    };
    // The same text comes back for any status, including 0 and negative ones, with the status as a
    // decimal number.
    for (const auto &[status, text] : cases) {
        SCOPED_TRACE(status);
        EXPECT_EQ(Msg_DbError(status), text);
    }
}

// Entry-number reads over a file whose numbers are not all seven digits.
TEST(BtrFindFromNo, TheCheckedReadsEndAtANumberThatIsNoneTheRawOnesSeeEveryRecord)
{
    // A file is filled directly through the record manager with entry numbers that are not all
    // seven digits.
    QTemporaryDir folder;
    const std::string path = cp932::fromUtf8(folder.filePath(u"odd.qv5"_qs).toStdString());
    ASSERT_EQ(DBIO_Create(path.c_str()), DbioOk);
    PosBlock pos;
    std::memset(&pos, ' ', sizeof pos);
    ASSERT_EQ(DBIO_Open(path.c_str(), &pos), DbioOk);
    // In byte order a blank (0x20) and a minus sign (0x2D) sort before '0', and "12a4567" sorts
    // after the digit-only numbers.
    for (const char *no : {"12a4567", " 000012", "-000001", "0000003", "0000010"}) {
        DicRecord r;
        std::memset(&r, 0, sizeof r);
        // Six bytes: x, its NUL, "pad" and the literal's own NUL, so there are bytes after the
        // headword's terminator.
        std::memcpy(r.Midashi, "x\0pad", 6);  // bytes after the headword's NUL
        std::memcpy(r.No, no, 7);
        ASSERT_EQ(DBIO_Insert(&pos, &r, DicFixedPartSize), DbioOk);
    }
    ASSERT_EQ(DBIO_Close(&pos), DbioOk);

    ASSERT_EQ(Btr_Open(folder.filePath(u"odd.qv5"_qs), pos), 0);
    DicFields fields;
    int16_t length = 0;
    std::vector<std::pair<int16_t, QString>> checked;
    // A checked walk from 0000000 never reaches the numbers with a blank or a sign, reads 0000003
    // and 0000010, and stops at 12a4567 with BtrOutOfRange.
    int16_t status = Btr_FindFromNo(pos, fields, length, u"0000000"_qs);
    checked.emplace_back(status, fields.No);
    while (status == 0) {
        status = Btr_FindFromNoNext(pos, fields, length, u"0000000"_qs);
        checked.emplace_back(status, fields.No);
    }
    // A blank and a sign sort before "0000000" and are never reached; letters end the range.
    EXPECT_EQ(checked, (std::vector<std::pair<int16_t, QString>>{
                           {0, u"0000003"_qs}, {0, u"0000010"_qs}, {BtrOutOfRange, u"12a4567"_qs}}));
    // A read from 0000004 lands on the first number at or after it, 0000010.
    EXPECT_EQ(Btr_FindFromNo(pos, fields, length, u"0000004"_qs), 0);
    EXPECT_EQ(fields.No, u"0000010"_qs);

    std::vector<std::string> raw;
    DicRecord record;
    // The raw reads take the record bytes unchanged and apply no number check, so all five records
    // come back in key order, each with the fixed length and the padding after the headword.
    status = Btr_FindFromNoRaw(pos, record, length, QString());
    while (status == 0) {
        raw.emplace_back(record.No, 7);
        EXPECT_EQ(length, DicFixedPartSize);
        EXPECT_EQ(std::string(record.Midashi, 6), std::string("x\0pad", 6));
        status = Btr_FindFromNoNextRaw(pos, record, length, QString());
    }
    EXPECT_EQ(status, 9);
    EXPECT_EQ(raw, (std::vector<std::string>{" 000012", "-000001", "0000003", "0000010", "12a4567"}));
    // One byte short of the fixed part is refused with BtrBadLength.
    EXPECT_EQ(Btr_InsertRaw(pos, record, DicFixedPartSize - 1), BtrBadLength);
    EXPECT_EQ(Btr_Close(pos), 0);
    // Creating over the existing file leaves it empty, so the first raw read reports end of file.
    EXPECT_EQ(Btr_Create(folder.filePath(u"odd.qv5"_qs)), 0);
    ASSERT_EQ(Btr_Open(folder.filePath(u"odd.qv5"_qs), pos), 0);
    EXPECT_EQ(Btr_FindFromNoRaw(pos, record, length, QString()), 9) << "created empty";
    EXPECT_EQ(Btr_Close(pos), 0);
}

}  // namespace
