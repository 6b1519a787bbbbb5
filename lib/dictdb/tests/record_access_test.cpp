/*
 * Exercises the dictionary's record layer directly. Each test builds its own file in a temporary
 * folder, usually through OpenDictionary, and reads it back with DBIO_GetFirstExtKey and
 * DBIO_GetNextExtKey. The tests pin down how long a stored record is, that every read fills the
 * whole caller buffer with zeros past the stored bytes, and how each key orders records. They also
 * cover the key-5 lookup that skips case-folded Japanese twins, updates and deletes of the current
 * record, a second open handle, re-creation of a file, path quoting and conversion, failure
 * statuses, and loading the library by name through dlopen.
 */
#include "lib/dictdb/tests/dictionary_fixture.h"

#include <dlfcn.h>

#include <vector>

using namespace dictdb_test;

namespace {

// Headwords in the order of a key, read from the start to the end of the file.
std::vector<std::string> readAll(PosBlock &pos, int keyNumber, const std::string &fromKey = "")
{
    std::vector<std::string> found;
    DicRecord record;
    int16_t length = 0;
    // GetFirst positions on the first record at or after fromKey in the chosen key's order, and
    // GetNext continues from there with the same key. Each headword is recorded as its JE byte, a
    // colon and the UTF-8 headword, so the order of languages shows up in the result.
    int32_t status = DBIO_GetFirstExtKey(&pos, &record, &length, fromKey.c_str(), keyNumber);
    while (status == DbioOk) {
        found.push_back(std::string(1, record.JE[0]) + ":" + midashiOf(record));
        status = DBIO_GetNextExtKey(&pos, &record, &length, fromKey.c_str(), keyNumber);
    }
    EXPECT_EQ(status, 9) << "a scan ends at the end of the file";
    return found;
}

// 紳 is 0x90 0x61 and 植 0x90 0x41: the same character once A-Z is folded on every byte.
const std::string kShin = "紳";
const std::string kShoku = "植";

}  // namespace

TEST(StoredLength, FollowsTheLastNonEmptyTextField)
{
    struct Case {
        const char *name;
        void (*fill)(DicRecord &);
        int32_t expected;
    };
    // Worked numbers: a record with all text fields empty stores 215 bytes. "abc" in TagMidashi
    // counts only when its flag is '1', giving 215 + 3 = 218. Once Kaisetu is set, the length is
    // 924 plus its bytes: 924 + 1 = 925, and 924 + 3000 = 3924.
    const Case cases[] = {
        {"all text fields empty", [](DicRecord &) {}, 215},
        {"TagMidashi without its flag is not kept", [](DicRecord &r) { std::strcpy(r.TagMidashi, "abc"); }, 215},
        {"TagMidashi with its flag",
         [](DicRecord &r) {
             std::strcpy(r.TagMidashi, "abc");
             r.TagMidashiFlg[0] = '1';
         },
         218},
        {"Yomi", [](DicRecord &r) { std::strcpy(r.Yomi, "ab"); }, 418},
        {"ImgFiles", [](DicRecord &r) { std::strcpy(r.ImgFiles, "a.gif\\"); }, 623},
        {"Bunya", [](DicRecord &r) { std::strcpy(r.Bunya, "Z8301-3"); }, 880},
        {"only Kaisetu: the empty fields before it at full width", [](DicRecord &r) { std::strcpy(r.Kaisetu, "x"); },
         925},
        {"Kaisetu of 3000 bytes gives the maximum", [](DicRecord &r) { std::memset(r.Kaisetu, 'k', 3000); }, 3924},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DicRecord record{};
        // A zeroed record has '\0' in the flag, so it is set to '0' here; only the case that
        // writes '1' then keeps TagMidashi in the length.
        record.TagMidashiFlg[0] = '0';
        c.fill(record);
        EXPECT_EQ(DicStoredLength(&record), c.expected);
    }
}

TEST(RecordAccess, RecordReadBackHoldsExactlyTheStoredBytes)
{
    TempFolder folder;
    const std::string path = cp932Path(folder, "a.qv5");
    RecordSpec spec{.midashi = "電圧", .kaisetu = std::string(3000, 'k')};
    OpenDictionary dictionary(path, {spec});

    DicRecord record;
    // Filling with 0x55 means any byte the read fails to write stays nonzero, so the memcmp below
    // and the Kaisetu[3000] check would catch it.
    std::memset(&record, 0x55, sizeof record);
    int16_t length = 0;
    // A key of the JE byte alone finds the first Japanese record under key 5.
    ASSERT_EQ(DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, "0", KeyJEMidashi), DbioOk);
    EXPECT_EQ(length, 3924);
    EXPECT_EQ(record.Kaisetu[3000], '\0') << "the byte never stored reads as zero";
    const DicRecord expected = makeRecord(spec);
    // makeRecord starts from a zeroed record, so equality of the whole struct proves every byte
    // past the 3924 stored ones reads as zero.
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);

    // A record stored short leaves the rest of the caller's buffer zero, whatever it held.
    DicRecord shortRecord = makeRecord({.midashi = "abc", .no = "0000002"});
    // makeRecord leaves TagMidashiFlg at '0', so DicStoredLength leaves this text out and the
    // stored length stays 215.
    std::strcpy(shortRecord.TagMidashi, "not stored");
    ASSERT_EQ(DBIO_Insert(&dictionary.pos, &shortRecord, DicStoredLength(&shortRecord)), DbioOk);
    std::memset(&record, 0x55, sizeof record);
    // Key 4 is looked up by the seven-digit number alone, with no JE byte in front.
    ASSERT_EQ(DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, "0000002", KeyNo), DbioOk);
    EXPECT_EQ(length, 215);
    EXPECT_EQ(record.TagMidashi[0], '\0');
    EXPECT_EQ(record.Kaisetu[3000], '\0');
}

TEST(RecordAccess, KeysOrderRecordsAsDefined)
{
    TempFolder folder;
    // The two JE '1' records numbered 0000001 differ only in Typ and in letter case, so the keys
    // must break ties by kind or by insertion order.
    OpenDictionary dictionary(cp932Path(folder, "keys.qv5"),
                              {
                                  {.midashi = "beta", .je = '1', .no = "0000002", .typ = '0'},
                                  {.midashi = "Alpha", .je = '1', .no = "0000001", .typ = '2'},
                                  {.midashi = "alpha", .je = '0', .no = "0000003", .typ = '1'},
                                  {.midashi = "ALPHA", .je = '1', .no = "0000001", .typ = '0'},
                                  {.midashi = "電流", .je = '0', .no = "0000002", .typ = '0'},
                              });
    struct Case {
        const char *name;
        int key;
        std::vector<std::string> order;
    };
    // Traced: under key 0, Alpha, alpha and ALPHA fold equal and come in insertion order (second,
    // third, fourth inserted). Under key 3, beta and ALPHA share JE '1' and Typ '0', and beta was
    // inserted first. Under key 4, Alpha and ALPHA share 0000001, and beta and 電流 share 0000002,
    // each pair in insertion order.
    const Case cases[] = {
        {"key 0: headword, case-insensitive, duplicates in insertion order",
         KeyMidashi,
         {"1:Alpha", "0:alpha", "1:ALPHA", "1:beta", "0:電流"}},
        {"key 1: language, number, kind", KeyJENoTyp, {"0:電流", "0:alpha", "1:ALPHA", "1:Alpha", "1:beta"}},
        {"key 3: language, then kind", KeyJETyp, {"0:電流", "0:alpha", "1:beta", "1:ALPHA", "1:Alpha"}},
        {"key 4: entry number", KeyNo, {"1:Alpha", "1:ALPHA", "1:beta", "0:電流", "0:alpha"}},
        {"key 5: language exact, then headword case-insensitive",
         KeyJEMidashi,
         {"0:alpha", "0:電流", "1:Alpha", "1:ALPHA", "1:beta"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(dictionary.pos, c.key), c.order);
    }
}

TEST(RecordAccess, JapaneseCorrectionSkipsCaseFoldedNeighbours)
{
    TempFolder folder;
    struct Case {
        const char *name;
        std::vector<RecordSpec> records;
        std::string key;  // UTF-8, language flag first
        int32_t status;
        std::string found;
    };
    // A key starting with '0' wants an exact Japanese match, so a record equal only after folding
    // (植 for 紳) is passed over. The read then returns whatever follows in key order, even a
    // non-matching 鉄 or the first English record, or status 9 when nothing follows.
    const Case cases[] = {
        {"only a folded twin: skipped to the end of the file", {{.midashi = kShoku}}, "0" + kShin, 9, ""},
        {"folded twin skipped, true match returned",
         {{.midashi = kShoku, .no = "0000001"}, {.midashi = kShin, .no = "0000002"}},
         "0" + kShin,
         0,
         "0:" + kShin},
        {"folded twin skipped, next record beyond the range returned",
         {{.midashi = kShoku}, {.midashi = "鉄", .no = "0000002"}},
         "0" + kShin,
         0,
         "0:鉄"},
        {"English key: a case-insensitive match is wanted", {{.midashi = "Motor", .je = '1'}}, "1motor", 0, "1:Motor"},
        {"Japanese key beyond every Japanese headword gives the first English record",
         {{.midashi = "音"}, {.midashi = "axis", .je = '1', .no = "0000002"}},
         "0" + std::string("黒"),
         0,
         "1:axis"},
    };
    // The folder is shared by all cases, so each case gets its own file name; each OpenDictionary
    // closes its file at the end of its iteration.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenDictionary dictionary(cp932Path(folder, "j" + std::to_string(n++) + ".qv5"), c.records);
        DicRecord record;
        int16_t length = 0;
        const std::string key = cp932::fromUtf8(c.key);
        EXPECT_EQ(DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, key.c_str(), KeyJEMidashi), c.status);
        if (c.status == 0) {
            EXPECT_EQ(std::string(1, record.JE[0]) + ":" + midashiOf(record), c.found);
        }
    }
}

TEST(RecordAccess, RecordAfterASkippedLongerOneHasNoLeftoverBytes)
{
    TempFolder folder;
    // The twin is inserted first with a long Kaisetu, so the read passes it before reaching 紳. A
    // length of 215 together with the memcmp shows no byte of the twin is left in the buffer.
    OpenDictionary dictionary(cp932Path(folder, "tail.qv5"),
                              {{.midashi = kShoku, .no = "0000001", .kaisetu = "long explanation of the twin"},
                               {.midashi = kShin, .no = "0000002"}});
    DicRecord record;
    int16_t length = 0;
    const std::string key = cp932::fromUtf8("0" + kShin);
    ASSERT_EQ(DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, key.c_str(), KeyJEMidashi), DbioOk);
    EXPECT_EQ(midashiOf(record), kShin);
    EXPECT_EQ(length, 215);
    const DicRecord expected = makeRecord({.midashi = kShin, .no = "0000002"});
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0) << "no byte of the skipped record remains";
}

// The buffer reads as if cleared before every read: a shorter record read after a longer one, and a
// read that finds nothing, leave no byte of what the buffer held.
TEST(RecordAccess, EveryReadLeavesTheBufferAsIfClearedFirst)
{
    TempFolder folder;
    OpenDictionary dictionary(cp932Path(folder, "clear.qv5"),
                              {{.midashi = "gear", .je = '1', .no = "0000001", .kaisetu = "toothed wheel"},
                               {.midashi = "shaft", .je = '1', .no = "0000002"}});
    DicRecord record;
    int16_t length = 0;
    ASSERT_EQ(DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, "1gear", KeyJEMidashi), DbioOk);
    // GetNext from gear under key 5 moves to shaft, a shorter record read into the buffer that
    // just held gear with its explanation.
    ASSERT_EQ(DBIO_GetNextExtKey(&dictionary.pos, &record, &length, "1gear", KeyJEMidashi), DbioOk);
    const DicRecord shaft = makeRecord({.midashi = "shaft", .je = '1', .no = "0000002"});
    EXPECT_EQ(std::memcmp(&record, &shaft, sizeof record), 0) << "nothing of the longer record before";

    std::memset(&record, 0x55, sizeof record);
    // Nothing follows shaft, so the scan ends with 9 and the whole buffer must read as zero.
    EXPECT_EQ(DBIO_GetNextExtKey(&dictionary.pos, &record, &length, "1gear", KeyJEMidashi), 9);
    const DicRecord zero{};
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof record), 0) << "end of file";
    std::memset(&record, 0x55, sizeof record);
    // Under key 4, "9" sorts after every stored number, so nothing is found and the buffer is
    // again zeroed.
    EXPECT_EQ(DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, "9", KeyNo), 9);
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof record), 0) << "nothing at or after the key";
}

TEST(RecordAccess, UpdateAndDeleteActOnTheCurrentRecord)
{
    TempFolder folder;
    OpenDictionary dictionary(cp932Path(folder, "edit.qv5"),
                              {{.midashi = "gear", .je = '1', .no = "0000001", .kaisetu = "toothed wheel"},
                               {.midashi = "shaft", .je = '1', .no = "0000002"}});
    DicRecord record;
    int16_t length = 0;
    ASSERT_EQ(DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, "0000001", KeyNo), DbioOk);
    // 924 + 13, the 13 bytes of "toothed wheel", by the Kaisetu rule shown in StoredLength.
    EXPECT_EQ(length, 924 + 13);
    record.Kaisetu[0] = '\0';
    std::strcpy(record.Midashi, "zgear");
    // Update takes no length, so emptying Kaisetu must shrink the stored record to 215 on its own.
    // Renaming to zgear also moves the record after shaft under key 0.
    ASSERT_EQ(DBIO_Update(&dictionary.pos, &record), DbioOk);
    ASSERT_EQ(DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, "0000001", KeyNo), DbioOk);
    EXPECT_EQ(length, 215) << "the stored length is recomputed";
    EXPECT_EQ(readAll(dictionary.pos, KeyMidashi), (std::vector<std::string>{"1:shaft", "1:zgear"}));

    // Delete takes no key and removes the record the handle last read, so the handle is positioned
    // on shaft first.
    ASSERT_EQ(DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, "shaft", KeyMidashi), DbioOk);
    ASSERT_EQ(DBIO_Delete(&dictionary.pos), DbioOk);
    EXPECT_EQ(readAll(dictionary.pos, KeyMidashi), (std::vector<std::string>{"1:zgear"}));
}

TEST(RecordAccess, SecondHandleSeesWritesAtOnce)
{
    TempFolder folder;
    const std::string path = cp932Path(folder, "shared.qv5");
    OpenDictionary first(path, {{.midashi = "bolt", .je = '1'}});
    PosBlock second;
    std::memset(&second, ' ', sizeof second);
    // The second handle is opened on its own PosBlock for the same path, while the first one stays
    // open.
    ASSERT_EQ(DBIO_Open(path.c_str(), &second), DbioOk);
    EXPECT_EQ(readAll(second, KeyMidashi), (std::vector<std::string>{"1:bolt"}));

    const DicRecord nut = makeRecord({.midashi = "nut", .je = '1', .no = "0000002"});
    ASSERT_EQ(DBIO_Insert(&first.pos, &nut, DicStoredLength(&nut)), DbioOk);
    // The insert made through the first handle is visible to the second handle without reopening
    // it.
    EXPECT_EQ(readAll(second, KeyMidashi), (std::vector<std::string>{"1:bolt", "1:nut"}));
    EXPECT_EQ(DBIO_Close(&second), DbioOk);
}

TEST(RecordAccess, CreateReplacesAnExistingFile)
{
    TempFolder folder;
    const std::string path = cp932Path(folder, "again.qv5");
    {
        // The inner scope closes the first dictionary before the file is created again.
        OpenDictionary dictionary(path, {{.midashi = "old"}});
    }
    ASSERT_EQ(DBIO_Create(path.c_str()), DbioOk);
    PosBlock pos;
    ASSERT_EQ(DBIO_Open(path.c_str(), &pos), DbioOk);
    // Create on an existing path leaves a file with no records.
    EXPECT_TRUE(readAll(pos, KeyMidashi).empty());
    DBIO_Close(&pos);
}

TEST(RecordAccess, PathsAreQuotedOnceAndConvertedFromShiftJis)
{
    TempFolder folder;
    const std::string japanese = cp932Path(folder, "辞書.qv5");
    ASSERT_EQ(DBIO_Create(japanese.c_str()), DbioOk);
    // The path was passed in CP932, while the file system holds the name in UTF-8.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "辞書.qv5")) << "the file system sees UTF-8";

    PosBlock pos;
    const std::string quoted = "\"" + japanese + "\"";
    EXPECT_EQ(DBIO_Open(quoted.c_str(), &pos), DbioOk) << "a quoted path is used unchanged";
    DBIO_Close(&pos);
    const std::string halfQuoted = "\"" + japanese;
    // A path that only starts with a quote is wrapped in quotes again, so the name no longer
    // matches and the open fails.
    EXPECT_NE(DBIO_Open(halfQuoted.c_str(), &pos), DbioOk) << "a quote at the start only is quoted again";
}

TEST(RecordAccess, FailuresReturnTheirStatus)
{
    TempFolder folder;
    const std::string path = cp932Path(folder, "s.qv5");
    OpenDictionary dictionary(path, {{.midashi = "x", .je = '1'}});
    DicRecord record;
    int16_t length = 0;
    PosBlock garbage;
    // Bytes of 0x5A make a block that was never opened; the status tests rely on it being refused
    // with 3.
    std::memset(&garbage, 0x5A, sizeof garbage);
    const std::string notThere = cp932Path(folder, "missing.qv5");
    // One slash plus 253 bytes makes 254, one over the limit named in the case.
    const std::string tooLong = "/" + std::string(253, 'p');
    std::string longestUnquoted = cp932Path(folder, "missing/");
    // Padded to exactly 253 bytes, so the length check passes and the failure comes from the
    // missing folder.
    longestUnquoted += std::string(253 - longestUnquoted.size(), 'p');
    const std::string tooLongKey(255, 'k');
    const std::string notADictionary = cp932Path(folder, "plain.qv5");
    {
        // A file of plain text gives the "not a dictionary" status 30 on open.
        std::FILE *f = std::fopen((folder.path() / "plain.qv5").c_str(), "w");
        std::fputs("text\n", f);
        std::fclose(f);
    }

    struct Case {
        const char *name;
        int32_t status;
        bool exact;  // else only "not zero"
        int32_t expected;
    };
    // Every call runs while the array is built, in the order written, because elements of a braced
    // initializer are evaluated in sequence.
    const Case cases[] = {
        {"read through a block that is not open", DBIO_GetFirstExtKey(&garbage, &record, &length, "x", 0), true, 3},
        {"close of a block that is not open", DBIO_Close(&garbage), true, 3},
        {"open of a missing file", DBIO_Open(notThere.c_str(), &garbage), true, 12},
        {"open of a file that is not a dictionary", DBIO_Open(notADictionary.c_str(), &garbage), true, 30},
        {"read past the last record", DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, "y", 0), true, 9},
        {"path longer than 253 bytes", DBIO_Create(tooLong.c_str()), false, 0},
        {"path of 253 bytes fits but its folder is missing", DBIO_Create(longestUnquoted.c_str()), false, 0},
        {"key longer than 254 bytes", DBIO_GetFirstExtKey(&dictionary.pos, &record, &length, tooLongKey.c_str(), 0),
         false, 0},
        {"update through a block that is not open", DBIO_Update(&garbage, &record), true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Exact cases compare the status code; the others check only that the call failed, since
        // no particular code is fixed for them.
        if (c.exact)
            EXPECT_EQ(c.status, c.expected);
        else
            EXPECT_NE(c.status, DbioOk);
    }
}

TEST(RecordAccess, LoadsByNameAndWorksThroughTheExports)
{
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here rather than
    // at a later call.
    void *library = dlopen("libdllqv5.so", RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    using Create = int32_t (*)(const char *);
    using Open = int32_t (*)(const char *, void *);
    using Close = int32_t (*)(void *);
    auto create = reinterpret_cast<Create>(dlsym(library, "DBIO_Create"));
    auto open = reinterpret_cast<Open>(dlsym(library, "DBIO_Open"));
    auto close = reinterpret_cast<Close>(dlsym(library, "DBIO_Close"));
    // Each export is looked up by its plain C name; only Create, Open and Close are then called.
    for (const char *name :
         {"DBIO_Insert", "DBIO_Update", "DBIO_Delete", "DBIO_GetFirstExtKey", "DBIO_GetNextExtKey",
          "CommonGetKd4ImgPath", "CommonGetInstallPath", "CommonGetDicPath", "CommonGetTempPath", "CommonZentoHan",
          "CommonConvUpToLow", "CommonJstrstr", "CommonDEBUG_log", "CommonError_log"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    ASSERT_TRUE(create && open && close);
    TempFolder folder;
    const std::string path = cp932Path(folder, "byname.qv5");
    PosBlock pos;
    EXPECT_EQ(create(path.c_str()), DbioOk);
    EXPECT_EQ(open(path.c_str(), &pos), DbioOk);
    EXPECT_EQ(close(&pos), DbioOk);
    dlclose(library);
}
