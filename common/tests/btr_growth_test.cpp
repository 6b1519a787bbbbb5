// The headword growth over the headword table against the look-up through the records it stands for.
#include "common/mdlBtr.h"
#include "testsupport/qt_print.h"

#include "lib/dictdb/dllqv5.h"
#include "platform/btrieve/btrieve.h"
#include "platform/cp932/cp932.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Answer {
    bool found = false;
    bool exact = false;
    bool operator==(const Answer &) const = default;
};

// What the engine's loop did before the table: the prefix look-up through the records, then the
// record's headword against the key.
Answer throughRecords(PosBlock &pos, const QString &key, const QString &je)
{
    DicFields fields;
    int16_t length = 0;
    if (Btr_FindByPrefix(pos, fields, length, key, je, DicFieldMidashi) != 0) return {};
    bool same = fields.Midashi.size() == key.size();
    for (qsizetype i = 0; same && i < key.size(); ++i)
        same = fields.Midashi[i] == key[i] || fields.Midashi[i].toLower() == key[i].toLower();
    return {true, same};
}

// Headwords that make the folded key order differ from the text: letter case in both languages,
// kanji whose trail bytes differ only by case (晦 8A41 / 蛎 8A61, 植 9041 / 紳 9061), Greek capitals and
// small letters, a character code page 932 holds twice (Ⅰ), the tilde, and bytes after the NUL.
const char *const kHeadwords[] = {
    "電子",  "電子計算機", "電",       "晦日",  "蛎殻", "晦", "植物", "紳士",   "植",
    "Apple", "apple",      "APPLEpie", "ａｂ",  "Αλφα", "αβ", "Ⅰ型",  "Ａ～Ｂ", "a~b",
    "kilo",  "KILOGRAM",   "a-b",      "ｱﾅﾛｸﾞ", "ｱﾅ",   "x",  "X線",  "麋",     "abc",
};

// Through the library, whose close then stores the headword table, or (direct) through the record
// manager alone, as a program with a library before the table writes.
void insertRecord(PosBlock &pos, char je, const std::string &headword, bool spacesAfterNul, bool direct = false)
{
    DicRecord r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.Midashi, headword.data(), headword.size());
    if (spacesAfterNul) std::memset(r.Midashi + headword.size() + 1, ' ', sizeof r.Midashi - headword.size() - 1);
    r.JE[0] = je;
    std::memcpy(r.No, "0000001", 7);
    r.Typ[0] = '0';
    if (direct) {
        uint16_t length = DicFixedPartSize;
        char key[btr::kKeyBufferSize] = {};
        ASSERT_EQ(btr::call(btr::Op::Insert, pos.Bytes, &r, length, key, -1), btr::status::Ok);
    } else {
        ASSERT_EQ(DBIO_Insert(&pos, &r, DicFixedPartSize), DbioOk);
    }
}

// Every prefix of every headword in both languages, each also in upper and lower case and with a
// character that no headword holds after it, in the order the engine grows them.
std::vector<QString> keysToTry()
{
    std::vector<QString> keys;
    for (const char *h : kHeadwords) {
        const QString word = QString::fromUtf8(h);
        for (const QString &form : {word, word.toUpper(), word.toLower()}) {
            for (qsizetype n = 1; n <= form.size(); ++n) keys.push_back(form.left(n));
            keys.push_back(form + u"の"_qs);
            keys.push_back(form + u"z"_qs);
        }
    }
    for (const char *odd : {"α", "Α", "Ⅰ", "ⅰ", "～", "~", "麋", "😀", "A", "a", "ｱ", "ア", "蛎", "晦"})
        keys.push_back(QString::fromUtf8(odd));
    keys.push_back(QString(300, u'電'));
    return keys;
}

class BtrGrowthOverRecords : public ::testing::TestWithParam<bool> {};

// The headwords in both languages, in the file path (stored: written through the library, so that
// the file gets its table at the close).
void buildDictionary(const QString &path, bool stored)
{
    const std::string native = cp932::fromUtf8(path.toStdString());
    ASSERT_EQ(DBIO_Create(native.c_str()), DbioOk);
    PosBlock pos;
    std::memset(&pos, ' ', sizeof pos);
    ASSERT_EQ(DBIO_Open(native.c_str(), &pos), DbioOk);
    bool spaces = false;
    for (const char *h : kHeadwords) {
        const std::string bytes = cp932::fromUtf8(h);
        insertRecord(pos, '0', bytes, spaces, !stored);
        insertRecord(pos, '1', bytes, !spaces, !stored);
        spaces = !spaces;
    }
    ASSERT_EQ(DBIO_Close(&pos), DbioOk);
}

TEST_P(BtrGrowthOverRecords, AnswersAsThePrefixLookUpThroughTheRecords)
{
    const bool stored = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"growth.qv5"_qs);
    ASSERT_NO_FATAL_FAILURE(buildDictionary(path, stored));
    PosBlock pos;
    ASSERT_EQ(Btr_Open(path, pos), 0);
    std::string table;
    EXPECT_EQ(btr::readCompanion(&pos, "headwords", table), stored ? btr::status::Ok : btr::status::KeyNotFound);
    const std::vector<QString> keys = keysToTry();
    for (const QString &je : {u"0"_qs, u"1"_qs}) {
        BtrHeadwordGrowth growth;
        for (const QString &key : keys) {
            bool exact = false;
            const bool found = growth.find(pos, key, je, exact);
            EXPECT_EQ((Answer{found, exact}), throughRecords(pos, key, je))
                << key.toStdString() << " je " << je.toStdString();
        }
        // The same keys in a shuffled order: each find that does not extend the last starts anew.
        std::vector<QString> shuffled = keys;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(17));
        for (const QString &key : shuffled) {
            bool exact = false;
            const bool found = growth.find(pos, key, je, exact);
            EXPECT_EQ((Answer{found, exact}), throughRecords(pos, key, je))
                << key.toStdString() << " je " << je.toStdString();
        }
    }
    // One growth for both languages, the keys grown a second time: the answers kept for short keys
    // come back for the right language and the longer keys extend from them.
    BtrHeadwordGrowth growth;
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString &key : keys) {
            for (const QString &je : {u"0"_qs, u"1"_qs}) {
                bool exact = false;
                const bool found = growth.find(pos, key, je, exact);
                EXPECT_EQ((Answer{found, exact}), throughRecords(pos, key, je))
                    << key.toStdString() << " je " << je.toStdString() << " pass " << pass;
            }
        }
        for (const QString &key : keys) {
            bool exact = false;
            const bool found = growth.find(pos, key, u"0"_qs, exact);
            EXPECT_EQ((Answer{found, exact}), throughRecords(pos, key, u"0"_qs))
                << key.toStdString() << " pass " << pass;
        }
    }
    EXPECT_EQ(Btr_Close(pos), 0);
}

INSTANTIATE_TEST_SUITE_P(TableBuiltOrStored, BtrGrowthOverRecords, ::testing::Bool());

// Short keys by the ten thousand, so that many share a slot of the answers the growth keeps: every
// one- to three-character key over the headwords' characters, each grown from its first character
// and then asked again on its own.
TEST(BtrGrowth, ManyShortKeysEachAnswerForThemselves)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"growth.qv5"_qs);
    ASSERT_NO_FATAL_FAILURE(buildDictionary(path, true));
    PosBlock pos;
    ASSERT_EQ(Btr_Open(path, pos), 0);
    const QString pool = u"電子計算機晦日蛎殻植物紳士ApleAPLEａｂαβ～ｱﾅﾛｸﾞXx線の"_qs;
    std::vector<QString> keys;
    for (QChar a : pool)
        for (QChar b : pool)
            for (QChar c : pool) keys.push_back(QString(a) + b + c);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(5));
    BtrHeadwordGrowth growth;
    int mismatches = 0;
    for (const QString &key : keys) {
        for (const QString &asked : {key.left(1), key.left(2), key, key.mid(1), key.right(1)}) {
            bool exact = false;
            const bool found = growth.find(pos, asked, u"0"_qs, exact);
            if ((Answer{found, exact}) != throughRecords(pos, asked, u"0"_qs) && ++mismatches <= 5)
                ADD_FAILURE() << asked.toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(Btr_Close(pos), 0);
}

// A growth object that outlives its block's close and open of another dictionary takes the other
// dictionary's table.
TEST(BtrGrowth, FollowsTheBlockToAnotherDictionary)
{
    QTemporaryDir folder;
    PosBlock pos;
    const QString first = folder.filePath(u"a.qv5"_qs), second = folder.filePath(u"b.qv5"_qs);
    for (const auto &[path, word] : {std::pair{first, "電子"}, std::pair{second, "出力"}}) {
        const std::string native = cp932::fromUtf8(path.toStdString());
        ASSERT_EQ(DBIO_Create(native.c_str()), DbioOk);
        ASSERT_EQ(DBIO_Open(native.c_str(), &pos), DbioOk);
        insertRecord(pos, '0', cp932::fromUtf8(word), false);
        ASSERT_EQ(DBIO_Close(&pos), DbioOk);
    }
    BtrHeadwordGrowth growth;
    bool exact = false;
    ASSERT_EQ(Btr_Open(first, pos), 0);
    EXPECT_TRUE(growth.find(pos, u"電子"_qs, u"0"_qs, exact));
    EXPECT_TRUE(exact);
    EXPECT_FALSE(growth.find(pos, u"出"_qs, u"0"_qs, exact));
    ASSERT_EQ(Btr_Close(pos), 0);
    EXPECT_FALSE(growth.find(pos, u"電"_qs, u"0"_qs, exact)) << "closed";
    ASSERT_EQ(Btr_Open(second, pos), 0);
    EXPECT_TRUE(growth.find(pos, u"出"_qs, u"0"_qs, exact));
    EXPECT_FALSE(exact);
    EXPECT_FALSE(growth.find(pos, u"電"_qs, u"0"_qs, exact));
    EXPECT_EQ(Btr_Close(pos), 0);
}

}  // namespace
