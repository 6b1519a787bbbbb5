// The two entry look-ups over the library's record access.

#include <gtest/gtest.h>

#include <cstring>

#include "tools/detailpage/termadll.h"
#include "tools/detailpage/tests/test_support.h"

using namespace testing_kd4;

namespace {

// Each test gets a fresh sandbox holding a two-entry dictionary, opened in pos_; TearDown expects
// the close to succeed.
class TermadllTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto dictionary = sandbox_.root() / "t.qv5";
        ASSERT_EQ(
            buildDictionary(dictionary, {"よみ\t語\t\t別語1\\別語2\\\tword\t\tsecond\t\tsyn\\", "\t次\t\t\tnext"}), 0);
        // DBIO_Open takes a Shift-JIS path.
        path_ = sjis(dictionary.string());
        ASSERT_EQ(DBIO_Open(path_.c_str(), &pos_), DbioOk);
    }
    void TearDown() override { EXPECT_EQ(DBIO_Close(&pos_), DbioOk); }

    static std::string midashi(const DicRecord &record) { return utf8(record.Midashi); }

    Sandbox sandbox_;
    std::string path_;
    PosBlock pos_{};
};

TEST_F(TermadllTest, FindStandardCopiesOnlyTheAskedRecord)
{
    struct Case {
        const char *name;
        const char *entryNo;
        const char *je;
        int32_t result;
        std::string midashi;  // "" when the buffer must stay untouched
    };
    // Result 1 means the record was copied and 0 means none was found; status is DbioOk either
    // way. Entry numbers must have exactly seven digits: six or eight give 0 even though entry 1
    // exists.
    const Case cases[] = {
        {"Japanese standard", "0000001", "0", 1, "語"}, {"English standard", "0000001", "1", 1, "word"},
        {"second entry", "0000002", "0", 1, "次"},      {"entry the file lacks", "0000003", "0", 0, ""},
        {"number of six digits", "000001", "0", 0, ""}, {"number of eight digits", "00000001", "0", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DicRecord record;
        // The buffer is filled with 'x' so that a miss can be shown to leave it unchanged.
        std::memset(&record, 'x', sizeof record);
        // Preset to -99 so the check proves the call wrote the status.
        int32_t status = -99;
        EXPECT_EQ(DBIO_FindStandard(&pos_, c.entryNo, c.je, &record, &status), c.result);
        EXPECT_EQ(status, DbioOk);
        if (c.result == 1) {
            EXPECT_EQ(midashi(record), c.midashi);
            EXPECT_EQ(record.Typ[0], '0');
        } else {
            EXPECT_EQ(record.Midashi[0], 'x') << "the caller's buffer is left alone";
        }
    }
}

TEST_F(TermadllTest, FindIhyoukiWalksOneKindInFileOrder)
{
    struct Case {
        const char *name;
        const char *je;
        const char *typ;
        std::vector<std::string> notations;
    };
    const Case cases[] = {
        {"Japanese synonyms", "0", "1", {"別語1", "別語2"}},
        {"English synonyms", "1", "1", {"syn"}},
        {"second English notation", "1", "2", {"second"}},
        {"kind the entry lacks", "0", "2", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        DicRecord record{};
        int32_t status = -99;
        // Flag 0 starts the walk and flag 1 continues it; 0 ends it. Any result other than 1 fails
        // the test, and ASSERT_LT stops a walk that does not end.
        for (int32_t flag = 0, rc; (rc = DBIO_FindIhyouki(&pos_, flag, "0000001", c.je, c.typ, &record, &status)) != 0;
             flag = 1) {
            ASSERT_EQ(rc, 1);
            found.push_back(midashi(record));
            ASSERT_LT(found.size(), 10u) << ::testing::PrintToString(found);
        }
        EXPECT_EQ(status, DbioOk);
        EXPECT_EQ(found, c.notations);
    }
}

TEST(Termadll, FailureReportsTheStatus)
{
    PosBlock pos{};
    DicRecord record{};
    int32_t status = 0;
    // A zeroed block that was never opened gives -1 and a status other than DbioOk.
    EXPECT_EQ(DBIO_FindStandard(&pos, "0000001", "0", &record, &status), -1) << "position block never opened";
    EXPECT_NE(status, DbioOk);
}

}  // namespace
