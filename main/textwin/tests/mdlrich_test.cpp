/*
 * Drives the text-window edit helpers on a real RichTextBox with the glossary opened through Btr.
 * Rich_ReplaceHit is called row by row over an occurrence grid and must rewrite the text, shift
 * later rows by each change in length, reset each row and restyle the replaced words. The four
 * translated-word modes run inside Hit_ScanText: a ScanClient calls the mode's helper on every
 * hit, and a line-end hook hands the pending words to Rich_FlushYakugo. Each test builds its own
 * EditFixture, whose constructor opens the glossary and whose destructor closes it.
 */
#include "main/textwin/tests/textwin_fixture.h"

#include "common/mdlBtr.h"
#include "common/mdlSpr.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/listRows.h"
#include "main/textwin/mdlRich.h"
#include "platform/richtext/richtextbox.h"

namespace {

using namespace textwin_test;

struct EditFixture : Program {
    richtext::RichTextBox box;
    // Btr_Open must return 0; the position block it fills in engine.gbytPosBlock is closed again
    // in the destructor.
    EditFixture() { EXPECT_EQ(Btr_Open(glossary().path(), engine.gbytPosBlock), 0); }
    ~EditFixture() { Btr_Close(engine.gbytPosBlock); }

    // The format of the box's character at position.
    richtext::RichTextBox &at(int position, int length = 1)
    {
        // Selecting the range lets the Sel* getters called on the returned box read its format.
        box.select(position, length);
        return box;
    }
};

// --- unification of one occurrence row ---

struct Replacement {
    int start;
    int length;
    QString notation;
    // Written to the IrowakeId column; the test expects every row's id to be 0 after the
    // replacement.
    const char16_t *irowakeId;
    const char16_t *hit = u"abc";  // what the term check found there
};

void addRows(grid::GridModel &grid, const std::vector<Replacement> &rows)
{
    // Rows are one-based: row r takes rows[r - 1], and each notation goes into an edit cell of
    // KouhoSentaku with SagyouTaishou set to "1".
    HitListRow_SetUp(grid, DocWindow::Text);
    const ListCols c(grid);
    grid.setMaxRows(static_cast<int32_t>(rows.size()));
    for (int32_t r = 1; r <= grid.maxRows(); ++r) {
        const Replacement &x = rows[static_cast<std::size_t>(r - 1)];
        grid.setValue(c[ListColumn::KaishiIchi], r, QString::number(x.start));
        grid.setValue(c[ListColumn::HitYougo], r, QString::fromUtf16(x.hit));
        grid.setValue(c[ListColumn::YougoNagasa], r, QString::number(x.length));
        Spr_SetCellType(grid, c[ListColumn::KouhoSentaku], r, SprTypeEdit);
        grid.setText(c[ListColumn::KouhoSentaku], r, x.notation);
        grid.setValue(c[ListColumn::IrowakeId], r, QString::fromUtf16(x.irowakeId));
        grid.setValue(c[ListColumn::SagyouTaishou], r, u"1"_s);
    }
}

TEST(RichReplaceHit, ShiftsLaterOccurrencesByEachLengthChange)
{
    EditFixture f;
    QString text = QString(60, u'・');
    // 60 dots with "abc" at 10 and 40.
    text.replace(10, 3, u"abc"_s);
    text.replace(40, 3, u"abc"_s);
    f.box.setText(text);
    grid::GridModel grid;
    addRows(grid, {{10, 3, u"ABCDE"_s, u"1"}, {40, 3, u"H<sub>2</sub>O"_s, u"3"}});
    f.engine.glngIroCount1 = 1;
    f.engine.glngIroCount3 = 1;
    f.engine.glngHitCount = 2;
    // Starts the shift at zero, so the first replacement lands where its row says.
    f.engine.Hit_SetShift(0);

    // Row 1 grows 3 → 5, so glngHitShift becomes 2 and row 2 is applied at 40 + 2 = 42;
    // H<sub>2</sub>O shows as three characters, so the shift stays 2 and the text is 60 + 2 = 62
    // long.
    Rich_ReplaceHit(f.engine, grid, f.box, 1);
    Rich_ReplaceHit(f.engine, grid, f.box, 2);

    const QString result = f.box.Text();
    EXPECT_EQ(result.mid(10, 5), u"ABCDE"_s);
    EXPECT_EQ(result.mid(42, 3), u"H2O"_s);
    EXPECT_EQ(result.size(), 62);
    EXPECT_EQ(f.engine.glngHitShift, 2);

    const ListCols c(grid);
    EXPECT_EQ(grid.value(c[ListColumn::KaishiIchi], 1), u"10"_s);
    EXPECT_EQ(grid.value(c[ListColumn::YougoNagasa], 1), u"5"_s);
    EXPECT_EQ(grid.value(c[ListColumn::KaishiIchi], 2), u"42"_s);
    EXPECT_EQ(grid.value(c[ListColumn::YougoNagasa], 2), u"3"_s);  // the tags are not counted
    // Each replaced row has its id and SagyouTaishou set to 0, its notation cleared and both cells
    // locked.
    for (int32_t r : {1, 2}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid.value(c[ListColumn::IrowakeId], r), u"0"_s);
        EXPECT_EQ(grid.value(c[ListColumn::SagyouTaishou], r), u"0"_s);
        EXPECT_EQ(grid.text(c[ListColumn::KouhoSentaku], r), u""_s);
        EXPECT_EQ(Spr_GetCellType(grid, c[ListColumn::KouhoSentaku], r), SprTypeEdit);
        EXPECT_TRUE(grid.isLocked(c[ListColumn::KouhoSentaku], r));
        EXPECT_TRUE(grid.isLocked(c[ListColumn::SagyouTaishou], r));
    }
    EXPECT_EQ(grid.value(c[ListColumn::HitYougo], 2), u"H2O"_s);
    // The two rows counted in glngIroCount1 and glngIroCount3 now both count in glngIroCount0, and
    // the hit count is unchanged.
    EXPECT_EQ(f.engine.glngIroCount0, 2);
    EXPECT_EQ(f.engine.glngIroCount1 + f.engine.glngIroCount3, 0);
    EXPECT_EQ(f.engine.glngHitCount, 2);

    // The unified style: 青 with underline in the configured font; the lowered 2 stays lowered.
    EXPECT_EQ(f.at(10, 5).SelColor(), QColor(0, 0, 255));
    EXPECT_EQ(f.box.SelUnderline(), true);
    EXPECT_EQ(f.box.SelFontName(), u"ＭＳ 明朝"_s);
    EXPECT_EQ(f.box.SelFontSize(), 10.0);
    // A negative character offset marks the lowered 2.
    EXPECT_LT(f.at(43).SelCharOffset().value_or(0), 0);
    // The character just before the replaced word keeps its black.
    EXPECT_EQ(f.at(9).SelColor(), QColor(0, 0, 0));
}

// --- the four translated-word modes over a scan ---

enum class Mode { Underline, Queue, Insert, Replace };

class ModeClient final : public ScanClient {
public:
    ModeClient(EditFixture &f, Mode mode) : f_(f), mode_(mode) {}
    // Every hit is passed to the mode's helper at offset 0, and the scan is never stopped.
    ScanStop onHit() override
    {
        switch (mode_) {
        case Mode::Underline: Rich_UnderlineHit(f_.engine, f_.box, 0); break;
        case Mode::Queue: Rich_QueueYakugo(f_.engine, f_.box, 0); break;
        case Mode::Insert: Rich_InsertYakugo(f_.engine, f_.box, 0); break;
        case Mode::Replace: Rich_ReplaceYakugo(f_.engine, f_.box, 0); break;
        }
        return ScanStop::None;
    }

private:
    EditFixture &f_;
    Mode mode_;
};

void scan(EditFixture &f, Mode mode)
{
    // The hook is set before the run starts so that words gathered during a line are flushed at
    // its end, as the Queue mode needs.
    f.engine.setLineEndHook(
        [&f](QString &pending, int32_t position) { Rich_FlushYakugo(f.engine, f.box, pending, position, 0); });
    f.engine.Hit_BeginRun();
    ModeClient client(f, mode);
    Hit_ScanText(f.engine, client, f.box.Text());
}

// Two lines, each ending in a break, so every line's words get flushed.
const QString kDocument = u"電圧と電流。\r\n抵抗だ\r\n"_s;

struct ModeCase {
    const char *name;
    Mode mode;
    QString result;
};

const ModeCase kModes[] = {
    {"訳語非表示 leaves the text", Mode::Underline, kDocument},
    {"段落表示 gathers the words before each line break", Mode::Queue,
     u"電圧と電流。[voltage][current]\r\n抵抗だ[resistance]\r\n"_s},
    {"文中表示 inserts each word after its term", Mode::Insert,
     u"電圧[voltage]と電流[current]。\r\n抵抗[resistance]だ\r\n"_s},
    {"置換表示 replaces each term by its word and a blank", Mode::Replace,
     u"voltage とcurrent 。\r\nresistance だ\r\n"_s},
};

TEST(RichYakugo, EachModeWritesItsText)
{
    for (const ModeCase &c : kModes) {
        SCOPED_TRACE(c.name);
        EditFixture f;
        f.box.setText(kDocument);
        scan(f, c.mode);
        EXPECT_EQ(f.box.Text(), c.result);
        // Every mode leaves nothing pending, so the line-end flushes took all the words.
        EXPECT_TRUE(f.engine.gstrYakugoPending.isEmpty());
    }
}

TEST(RichYakugo, MarksAndWordsTakeTheirStyles)
{
    for (const bool boldItalic : {false, true}) {
        SCOPED_TRACE(boldItalic ? "attributes on" : "attributes off");
        EditFixture f;
        // Setting HitWithFont to "FALSE" is what turns bold and italic on in the expectations
        // below.
        f.config.setHitWithFont(boldItalic ? u"FALSE"_s : u"TRUE"_s);

        f.box.setText(kDocument);
        f.at(0, 2).setSelColor(QColor(255, 0, 0));
        scan(f, Mode::Underline);
        // Underline mode turns the red hit black and underlined, bold only with attributes on; the
        // character after the hit is not underlined.
        EXPECT_EQ(f.at(0, 2).SelColor(), QColor(0, 0, 0));
        EXPECT_EQ(f.box.SelUnderline(), true);
        EXPECT_EQ(f.box.SelBold(), boldItalic);
        EXPECT_EQ(f.at(2).SelUnderline(), false);

        f.box.setText(kDocument);
        f.at(0, 2).setSelColor(QColor(255, 0, 0));
        scan(f, Mode::Insert);
        EXPECT_EQ(f.at(0, 2).SelColor(), QColor(255, 0, 0));  // the hit keeps its colour
        EXPECT_EQ(f.box.SelUnderline(), true);
        EXPECT_EQ(f.box.SelBold(), false);
        // "[voltage]" is 9 characters right after the 2-character hit.
        EXPECT_EQ(f.at(2, 9).SelColor(), QColor(255, 0, 255));  // "[voltage]"
        EXPECT_EQ(f.box.SelUnderline(), false);
        EXPECT_EQ(f.box.SelBold(), boldItalic);
        EXPECT_EQ(f.box.SelItalic(), boldItalic);
        EXPECT_EQ(f.box.SelFontSize(), 10.0);

        f.box.setText(kDocument);
        scan(f, Mode::Replace);
        // "voltage " is the 7-letter word and its blank, 8 characters.
        EXPECT_EQ(f.at(0, 8).SelColor(), QColor(255, 0, 255));  // "voltage "
        EXPECT_EQ(f.box.SelUnderline(), true);
        EXPECT_EQ(f.box.SelBold(), boldItalic);
    }
}

TEST(RichFlushYakugo, LeavesThePendingWordsToTheWordWindow)
{
    EditFixture f;
    f.config.setDocFlg(u"表がある"_s);
    f.box.setText(u"abc"_s);
    QString pending = u"[word]"_s;
    // With 表がある the flush leaves the pending words and the text as they are.
    Rich_FlushYakugo(f.engine, f.box, pending, 1, 0);
    EXPECT_EQ(pending, u"[word]"_s);
    EXPECT_EQ(f.box.Text(), u"abc"_s);

    f.config.setDocFlg(u"表がない"_s);
    Rich_FlushYakugo(f.engine, f.box, pending, 1, 0);
    EXPECT_EQ(pending, u""_s);
    // With 表がない the words go in at position 1 and the 6 characters of "[word]" become the shift.
    EXPECT_EQ(f.box.Text(), u"a[word]bc"_s);
    EXPECT_EQ(f.engine.glngHitShift, 6);

    QString blank = u"  "_s;
    // Pending text of blanks only is cleared without changing the text.
    Rich_FlushYakugo(f.engine, f.box, blank, 0, 0);
    EXPECT_EQ(blank, u""_s);
    EXPECT_EQ(f.box.Text(), u"a[word]bc"_s);
}

}  // namespace
