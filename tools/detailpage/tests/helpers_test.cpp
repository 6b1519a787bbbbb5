// The helpers of the page writer: figure names, GIF sizes, figure files on disk, kikaku.txt, the page
// text (escaping, pieces, CR LF) and the variant lists.

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/detailpage/detail_helpers.h"
#include "tools/detailpage/entry_gather.h"
#include "tools/detailpage/page_text.h"
#include "tools/detailpage/tests/test_support.h"

using namespace testing_kd4;

namespace {

// One Img_SplitNames case. The list is UTF-8 and is converted to Shift-JIS before splitting; names
// holds the expected names in order.
struct SplitCase {
    const char *name;
    std::string list;  // UTF-8, converted to Shift-JIS
    std::vector<std::string> names;
};

TEST(ImgSplitNames, CountsNamesEndedByBackslash)
{
    // A name counts only when a backslash ends it, and empty names between backslashes are
    // dropped. 表 and ソ both end in the byte 0x5C in Shift-JIS, which must not split them.
    const SplitCase cases[] = {
        {"two ended names", "fig1\\fig2\\", {"fig1", "fig2"}},
        {"name without a final backslash is not counted", "fig1\\fig2", {"fig1"}},
        {"empty list", "", {}},
        {"leading backslash ends nothing", "\\fig1\\", {"fig1"}},
        {"double backslash counts no empty name", "a\\\\b\\", {"a", "b"}},
        {"trail byte 0x5C stays inside its character", "図表\\ソース\\", {"図表", "ソース"}},
        {"only backslashes", "\\\\\\", {}},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        const FigureList list = Img_SplitNames(sjis(c.list));
        std::vector<std::string> names;
        // Names are converted back to UTF-8 so that they compare with the expected text.
        for (const std::string &name : list.names) names.push_back(utf8(name));
        EXPECT_EQ(names, c.names);
        // count() must agree with the number of names actually kept.
        EXPECT_EQ(list.count(), static_cast<int>(c.names.size()));
    }
}

TEST(ImgSplitNames, KeepsEveryNameOfAFullField)
{
    std::string list;
    // Each name is a letter, a digit and a backslash; for example i = 27 gives "b7\\". That makes
    // 40 names of three bytes, 120 bytes in all.
    for (int i = 0; i < 40; ++i)
        list += std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i % 10) + "\\";
    EXPECT_EQ(Img_SplitNames(list).count(), 40);
}

struct GifCase {
    const char *name;
    std::string bytes;
    int frameWidth, width, height;
};

TEST(ImgGetGifSize, ReadsTheLogicalScreenSize)
{
    Sandbox sandbox;
    // The frame width is the GIF width held between 330 and 660: 700 gives 660, 1 gives 330 and
    // 500 stays 500. Short, non-GIF, empty and missing files give 0 × 0 and the frame 330.
    const GifCase cases[] = {
        {"wide figure: frame held to 660", gifBytes(700, 20), 660, 700, 20},
        {"tiny figure: frame held to 330", gifBytes(1, 1), 330, 1, 1},
        {"width within the range is the frame", gifBytes(500, 300), 500, 500, 300},
        {"line-end and EOF bytes are read as bytes", gifBytes(0x0D0A, 0x1A0A), 660, 0x0D0A, 0x1A0A},
        {"largest numbers", gifBytes(0xFFFF, 0xFFFF), 660, 65535, 65535},
        {"file shorter than the header", std::string("GIF89a\x10\x01", 8), 330, 0, 0},
        {"not a GIF", std::string("\x89PNG\r\n\x1A\n\x10\x01\x20\x02", 12), 330, 0, 0},
        {"empty file", "", 330, 0, 0},
    };
    for (const GifCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same file, so each read sees only that case's bytes.
        const auto file = sandbox.img() / "figure.GIF";
        writeBytes(file, c.bytes);
        const GifSize size = Img_GetGifSize(file);
        EXPECT_EQ(size.frameWidth, c.frameWidth);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
    const GifSize missing = Img_GetGifSize(sandbox.img() / "missing.GIF");
    EXPECT_EQ(missing.frameWidth, 330);
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
}

TEST(ImgResolveFile, FindsTheExtensionInAnyCaseAndUsesItForThePath)
{
    Sandbox sandbox;
    // both.gif and both.GIF exist side by side, folder.GIF is a directory, and outside.GIF sits
    // one level above the figure folder.
    writeBytes(sandbox.img() / "lower.gif", gifBytes(400, 10));
    writeBytes(sandbox.img() / "mixed.Gif", gifBytes(401, 11));
    writeBytes(sandbox.img() / "both.gif", gifBytes(1, 1));
    writeBytes(sandbox.img() / "both.GIF", gifBytes(2, 2));
    writeBytes(sandbox.img() / "図表.gif", gifBytes(403, 13));
    std::filesystem::create_directories(sandbox.img() / "folder.GIF");
    writeBytes(sandbox.root() / "outside.GIF", gifBytes(9, 9));
    // The page paths start with the figure folder and its closing slash.
    const std::string folder = sandbox.img().string() + "/";

    struct Case {
        const char *name;
        std::string figure;  // UTF-8
        std::string path;    // UTF-8, as written in the pages
        int width;
    };
    // The exact ".GIF" wins over other cases. A name that is not found keeps ".GIF" and reads as 0
    // wide, and so does "../outside" even though that file exists. The case of the name itself
    // must match exactly.
    const Case cases[] = {
        {"lower-case extension", "lower", folder + "lower.gif", 400},
        {"mixed-case extension", "mixed", folder + "mixed.Gif", 401},
        {"exact GIF preferred", "both", folder + "both.GIF", 2},
        {"double-byte name", "図表", folder + "図表.gif", 403},
        {"missing file keeps .GIF", "absent", folder + "absent.GIF", 0},
        {"a folder is no figure", "folder", folder + "folder.GIF", 0},
        {"name cannot leave the figure folder", "../outside", folder + "../outside.GIF", 0},
        {"case of the name itself counts", "LOWER", folder + "LOWER.GIF", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FigureFile figure = Img_ResolveFile(sjis(c.figure));
        EXPECT_EQ(utf8(figure.pagePath), c.path);
        EXPECT_EQ(Img_GetGifSize(figure.file).width, c.width);
    }
}

struct KikakuCase {
    const char *name;
    std::string dicPath;  // UTF-8
    std::string kikaku;   // UTF-8 content
    int result;
    std::string baseName;
    std::string displayName;
};

TEST(KikakuGetDisplayName, FindsTheFirstLineNamingTheDictionary)
{
    // The base name is the file name of the dictionary without its extension. A line matches only
    // when it starts with that name followed by a comma, and the rest of the line is the display
    // name. So "a,b,Comma name" matches "a,b", and "ab,c,abc,no" does not match "abc".
    const KikakuCase cases[] = {
        {"simple line", "/dic/abc.qv5", "abc,Some title\r\n", 0, "abc", "Some title"},
        {"commas in the display name", "/dic/abc.qv5", "abc,Part 1, Part 2\r\n", 0, "abc", "Part 1, Part 2"},
        {"longer base name does not match", "/dic/abc.qv5", "abcd,Other\r\n", 0, "abc", ""},
        {"first of two lines wins", "/dic/abc.qv5", "abc,First\nabc,Second\n", 0, "abc", "First"},
        {"last line without line end", "/dic/abc.qv5", "x,y\r\nabc,Last", 0, "abc", "Last"},
        {"LF line end", "/dic/abc.qv5", "abc,LF only\n", 0, "abc", "LF only"},
        {"only text from the line start is compared", "/dic/abc.qv5", "ab,c,abc,no\n", 0, "abc", ""},
        {"text before a later comma", "/dic/a,b.qv5", "a,b,Comma name\n", 0, "a,b", "Comma name"},
        {"case counts", "/dic/ABC.qv5", "abc,lower\n", 0, "ABC", ""},
        {"extension alone gives no base name", "/dic/.qv5", ",empty\n", 0, "", ""},
        {"Japanese names", "/home/用語/JIS用語.qv5", "JIS用語,日本工業規格　用語集\r\n", 0, "JIS用語",
         "日本工業規格　用語集"},
        {"path without folder", "abc.qv5", "abc,Bare\n", 0, "abc", "Bare"},
        {"empty lines are skipped", "/d/abc.qv5", "\n\r\nabc,After blanks\n", 0, "abc", "After blanks"},
        {"no matching line", "/d/zzz.qv5", "abc,Some title\n", 0, "zzz", ""},
    };
    for (const KikakuCase &c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        writeBytes(sandbox.data() / "kikaku.txt", sjis(c.kikaku));
        // Both outputs start as "stale" to show that they are overwritten even when no line
        // matches.
        std::string baseName = "stale", displayName = "stale";
        // The result is 0 whenever the file was read, matching line or not.
        EXPECT_EQ(Kikaku_GetDisplayName(sjis(c.dicPath), baseName, displayName), c.result);
        EXPECT_EQ(utf8(baseName), c.baseName);
        EXPECT_EQ(utf8(displayName), c.displayName);
    }
}

TEST(KikakuGetDisplayName, LongLinesAreReadWhole)
{
    Sandbox sandbox;
    // A line far longer than any read piece: its tail must not pass for a line of its own.
    const std::string longLine = "other," + std::string(300, 'x') + "abc,Wrong\n";
    writeBytes(sandbox.data() / "kikaku.txt", longLine + "abc,Right\n");
    std::string baseName, displayName;
    EXPECT_EQ(Kikaku_GetDisplayName("/d/abc.qv5", baseName, displayName), 0);
    EXPECT_EQ(displayName, "Right");
}

TEST(KikakuGetDisplayName, MissingFileGivesMinusOneAndTheBaseName)
{
    Sandbox sandbox;
    std::string baseName, displayName;
    // A missing file gives -1, but the base name is still filled in.
    EXPECT_EQ(Kikaku_GetDisplayName("/d/abc.qv5", baseName, displayName), -1);
    EXPECT_EQ(baseName, "abc");
    EXPECT_EQ(displayName, "");
}

TEST(KikakuGetDisplayName, AFifoInPlaceOfTheFileIsMissingAndNeverWaitedFor)
{
    Sandbox sandbox;
    // Opening a FIFO for reading blocks until a writer opens it, so a plain open would hang here.
    ASSERT_EQ(::mkfifo((sandbox.data() / "kikaku.txt").c_str(), 0600), 0);
    // In a process of its own, so that a read that waits for a writer shows as a failure, not a hang.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The alarm kills a child that hangs. The parent then sees it as not exited, instead of
        // the test run hanging.
        alarm(60);
        std::string baseName, displayName;
        // The child exits with 0 only when the FIFO was treated as a missing file.
        _exit(Kikaku_GetDisplayName("/d/abc.qv5", baseName, displayName) == -1 && baseName == "abc" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the reader waited on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PathFolders, AppendASlashToTheConfiguredFolders)
{
    Sandbox sandbox;
    // The folders come from the sandbox's settings with a "/" added. After writeIni the next calls
    // return the new folders, so nothing is kept from the first read.
    EXPECT_EQ(Path_GetInstallDir(), sandbox.data().string() + "/");
    EXPECT_EQ(Path_GetImgDir(), sandbox.img().string() + "/");
    sandbox.writeIni(sandbox.root() / "elsewhere", sandbox.root() / "pictures");
    EXPECT_EQ(Path_GetInstallDir(), (sandbox.root() / "elsewhere").string() + "/");
    EXPECT_EQ(Path_GetImgDir(), (sandbox.root() / "pictures").string() + "/");
}

TEST(PageText, FillsPiecesAndKeepsOtherPercentSigns)
{
    std::string page;
    // "%s" takes "X", "%d" takes 42 and "%%" gives "%". "d50" is plain text, the "%" of "%," is
    // unknown and stays, and the "%" before "\n" stays too.
    Page_Append(page, "a%sb%dc%%d50%,50%\n", {std::string_view("X"), 42});
    EXPECT_EQ(page, "aXb42c%d50%,50%\n");
    page.clear();
    // The piece is UTF-8 and the argument is already Shift-JIS; the page comes out all Shift-JIS.
    Page_Append(page, "表%s", {sjis("値")});
    EXPECT_EQ(utf8(page), "表値");
    // Too few arguments throws, and so does a text where a number is expected.
    EXPECT_THROW(Page_Append(page, "%s%s", {std::string_view("only one")}), std::logic_error);
    EXPECT_THROW(Page_Append(page, "%d", {std::string_view("text for a number")}), std::logic_error);
}

TEST(PageText, EscapesMarkupCharactersOnly)
{
    EXPECT_EQ(Page_Escape(R"(/a"b<c>&d/)"), "/a&quot;b&lt;c&gt;&amp;d/");
    // ソ ends in 0x5C, and neither it nor "/" is changed.
    EXPECT_EQ(utf8(Page_Escape(sjis("図表ソ/x"))), "図表ソ/x");
}

TEST(PageText, WritesCrLfAndReplacesTheFile)
{
    Sandbox sandbox;
    const auto file = sandbox.data() / "page.htm";
    writeBytes(file, "old page that is longer than the new one");
    // Each bare LF gets a CR, the existing CR LF is kept, and nothing is added after the final
    // "d".
    ASSERT_EQ(Page_Write(file, "a\nb\r\nc\n\nd"), 0);
    EXPECT_EQ(readBytes(file), "a\r\nb\r\nc\r\n\r\nd");
    // Only page.htm may remain: the file the write goes through must be gone.
    size_t entries = 0;
    for (const auto &entry : std::filesystem::directory_iterator(sandbox.data())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
    // A missing folder gives the errno, ENOENT, as the result.
    EXPECT_EQ(Page_Write(sandbox.root() / "no-such-folder" / "page.htm", "x"), ENOENT);
}

TEST(VariantList, StopsAtTheLastWholeItemThatFits)
{
    VariantList list;
    const std::string item(150, 'a');
    // Twenty items of 150 bytes are joined by two-byte separators. Only 19 fit, 19 × 150 + 18 × 2
    // = 2886 bytes, and after the first item that overflows even "z" is refused.
    for (int i = 0; i < 20; ++i) list.append(item);
    list.append("z");
    EXPECT_EQ(list.items, 19);
    EXPECT_EQ(list.text.size(), 19u * 150 + 18 * 2);
    EXPECT_EQ(list.text.back(), 'a') << "the short item after the overflow is not appended";

    VariantList exact;
    // (kVariantListBytes − 3) bytes, a two-byte separator and "c" fill the field exactly.
    exact.append(std::string(kVariantListBytes - 3, 'b'));
    exact.append("c");
    EXPECT_EQ(exact.text.size(), kVariantListBytes) << "an item that fills the field exactly fits";
    // The empty item is not counted: items stays 2.
    exact.append("");
    EXPECT_EQ(exact.items, 2);
}

}  // namespace
