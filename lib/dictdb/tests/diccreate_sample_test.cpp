// The bundled sample dictionary source builds without a message, and its records read back as written.

#include "lib/dictdb/tests/diccreate_fixture.h"

#include <map>

using namespace diccreate_test;

namespace {

// Builds the bundled sample once for the whole suite; every test reads the shared static results.
class SampleDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder is owned through this raw pointer and freed in TearDownTestSuite.
        folder_ = new BuildFolder;
        const BuildOutcome built =
            testsupport::runDicCreate(testsupport::samplePath("sample_source.txt"), folder_->dictionaryFile());
        code_ = built.code;
        result_ = built.result;
        records_ = readAll(folder_->dictionaryPath());
        // Records are grouped by entry number in the order readAll returns them; tests take
        // front() as the entry's first record.
        for (const Record &r : records_) entries_[r.no].push_back(r);
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    // The records of the entry whose Japanese standard notation is the given one.
    static const std::vector<Record> &entry(const std::string &japanese)
    {
        // The search compares only the first record of each entry with the given headword.
        for (const auto &[no, records] : entries_) {
            if (records.front().midashi == japanese) return records;
        }
        // The static empty vector keeps the returned reference valid after the failure is
        // recorded.
        static const std::vector<Record> none;
        ADD_FAILURE() << japanese << " is not in the sample";
        return none;
    }

    static BuildFolder *folder_;
    static int32_t code_;
    static DicCreateResult result_;
    static std::vector<Record> records_;
    static std::map<std::string, std::vector<Record>> entries_;
};

BuildFolder *SampleDictionary::folder_ = nullptr;
int32_t SampleDictionary::code_ = 0;
DicCreateResult SampleDictionary::result_{};
std::vector<Record> SampleDictionary::records_;
std::map<std::string, std::vector<Record>> SampleDictionary::entries_;

TEST_F(SampleDictionary, BuildsWithoutMessages)
{
    EXPECT_EQ(code_, DicCreateOk);
    EXPECT_STREQ(result_.Messages, "");
    EXPECT_GE(result_.LineCount, 150u);
    // Every record read back is counted either as Japanese or as English by the build.
    EXPECT_EQ(records_.size(), result_.JeCount + result_.EjCount);
    // The build must produce as many distinct entry numbers as the source has lines.
    EXPECT_EQ(entries_.size(), result_.LineCount);
}

TEST_F(SampleDictionary, EveryEntryStartsWithItsJapaneseStandardNotation)
{
    for (const auto &[no, records] : entries_) {
        SCOPED_TRACE(no);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.front().je + records.front().typ, "00");
        EXPECT_FALSE(records.front().yomi.empty());
        EXPECT_FALSE(records.front().bunya.empty());
        int englishStandards = 0;
        for (const Record &r : records) {
            EXPECT_FALSE(r.midashi.empty());
            // The bool adds 1 for each record with JE "1" and Typ "0".
            englishStandards += r.je == "1" && r.typ == "0";
        }
        EXPECT_EQ(englishStandards, 1);
    }
}

TEST_F(SampleDictionary, EveryHeadwordIsFoundByItsNarrowedKey)
{
    PosBlock pos;
    // The block is filled with spaces before it is opened.
    std::memset(&pos, ' ', sizeof pos);
    ASSERT_EQ(DBIO_Open(folder_->dictionaryPath().c_str(), &pos), DbioOk);
    for (const Record &r : records_) {
        SCOPED_TRACE(r.midashi);
        // Records hold UTF-8, but key 5 takes the JE byte followed by the CP932 headword.
        const std::string key = r.je + cp932::fromUtf8(r.midashi);
        DicRecord found{};
        int16_t length = 0;
        ASSERT_EQ(DBIO_GetFirstExtKey(&pos, &found, &length, key.c_str(), KeyJEMidashi), DbioOk);
        // Only the headword is compared, because a different record with the same headword would
        // also pass.
        EXPECT_EQ(recordOf(found, length).midashi, r.midashi);
    }
    EXPECT_EQ(DBIO_Close(&pos), DbioOk);
}

TEST_F(SampleDictionary, RecordsOfChosenEntries)
{
    // The expected list fixes both the headwords of the entry and their order, so the indexes used
    // below depend on it.
    const std::vector<Record> &gear = entry("歯車");
    ASSERT_EQ(shapes(gear), (std::vector<std::string>{"歯車/00", "ｷﾞﾔ/01", "ｷﾞｱ/01", "歯ぐるま/01", "gear/10"}));
    EXPECT_EQ(gear[0].yomi, "はぐるま");
    // The image file list keeps its trailing backslash as written in the source.
    EXPECT_EQ(gear[0].imgFiles, "gear01.gif\\");
    EXPECT_EQ(gear[0].bunya, "B0102-1");
    EXPECT_EQ(gear[0].hinshi, "10");
    EXPECT_EQ(gear[3].hideFlg, "1");
    EXPECT_EQ(gear[1].hideFlg, "0");
    EXPECT_EQ(gear[4].hinshi, "3");

    const std::vector<Record> &capacitor = entry("ｺﾝﾃﾞﾝｻ");
    ASSERT_EQ(shapes(capacitor),
              (std::vector<std::string>{"ｺﾝﾃﾞﾝｻ/00", "ｷｬﾊﾟｼﾀ/01", "ｺﾝﾃﾞﾝｻｰ/01", "capacitor/10", "condenser/12"}));
    EXPECT_EQ(capacitor[4].hideFlg, "1");

    const std::vector<Record> &co2 = entry("CO2溶接");
    ASSERT_GE(co2.size(), 3u);
    EXPECT_EQ(co2[0].tagMidashiFlg, "1");
    // TagMidashi keeps the markup while Midashi holds the plain form.
    EXPECT_EQ(co2[0].tagMidashi, "CO<sub>2</sub>溶接");
    EXPECT_EQ(co2[2].midashi, "CO2 welding");
    EXPECT_EQ(co2[2].tagMidashi, "CO<sub>2</sub> welding");

    const std::vector<Record> &calibration = entry("校正");
    ASSERT_EQ(shapes(calibration),
              (std::vector<std::string>{"校正/00", "較正/01", "calibration/10", "calibrate/12", "calibrat/15"}));
    EXPECT_EQ(calibration[1].hinshi, "12");
    // A truncated headword keeps the full word in its tagged form.
    EXPECT_EQ(calibration[4].tagMidashi, "calibrate");
    EXPECT_EQ(calibration[4].hinshi, "4");

    const std::vector<Record> &battery = entry("蓄電池");
    ASSERT_EQ(shapes(battery), (std::vector<std::string>{"蓄電池/00", "ﾊﾞｯﾃﾘｰ/01", "二次電池/01", "storage battery/10",
                                                         "storage batter/13", "secondary battery/12",
                                                         "secondary batter/15", "accumulator/11"}));
}

}  // namespace
