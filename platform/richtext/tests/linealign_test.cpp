// Matching the lines of an edited text to the lines it was edited from.
#include "platform/richtext/internal/linealign.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// Each line of after as the line of before it continues: "=N" unchanged, "~N" edited, "+" new.
QStringList matched(const QStringList &before, const QStringList &after)
{
    std::vector<QStringView> b(before.begin(), before.end());
    std::vector<QStringView> a(after.begin(), after.end());
    QStringList result;
    for (const LineMatch &m : alignLines(b, a))
        result << (m.before < 0 ? u"+"_qs : (m.same ? u"="_qs : u"~"_qs) + QString::number(m.before));
    return result;
}

TEST(AlignLines, EachLineFindsTheLineItCameFrom)
{
    struct Case {
        const char *name;
        QStringList before, after, want;
    };
    const Case cases[] = {
        {"unchanged", {"a", "b", "c"}, {"a", "b", "c"}, {"=0", "=1", "=2"}},
        {"one line edited", {"a", "b", "c"}, {"a", "B", "c"}, {"=0", "~1", "=2"}},
        {"a line added in the middle", {"a", "b"}, {"a", "x", "b"}, {"=0", "+", "=1"}},
        {"a line removed", {"a", "b", "c"}, {"a", "c"}, {"=0", "=2"}},
        {"a line moved to the end", {"a", "m", "b", "c"}, {"a", "b", "c", "m"}, {"=0", "=2", "=3", "+"}},
        {"blank lines repeated around edits",
         {"", "a", "", "b", ""},
         {"", "A", "", "B", ""},
         {"=0", "~1", "=2", "~3", "=4"}},
        {"every line rewritten pairs them in order", {"a", "b"}, {"x", "y", "z"}, {"~0", "~1", "+"}},
        {"edits between unique lines in a run of repeats",
         {"p", "x", "x", "q", "x", "r"},
         {"p", "x", "X", "q", "x", "r"},
         {"=0", "=1", "~2", "=3", "=4", "=5"}},
        {"from nothing", {}, {"a"}, {"+"}},
        {"to nothing", {"a"}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matched(c.before, c.after), c.want);
    }
}

// A unification run over a long text: thousands of lines changed, each between lines left alone, and
// as many lines alike (blank, or repeated headings) as real documents have.
TEST(AlignLines, ThousandsOfEditsInALongTextKeepEveryUntouchedLine)
{
    QStringList before, after;
    for (int i = 0; i < 100000; ++i) {
        const QString line = i % 10 == 0 ? QString() : i % 10 == 5 ? u"見出し"_qs : u"電圧 %1"_qs.arg(i);
        before << line;
        after << (i % 20 == 3 ? u"電流 %1"_qs.arg(i) : line);
    }
    after.insert(50000, u"新しい行"_qs);
    const QStringList result = matched(before, after);
    int same = 0, edited = 0, added = 0;
    for (const QString &m : result) (m[0] == u'=' ? same : m[0] == u'~' ? edited : added) += 1;
    EXPECT_EQ(edited, 5000);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(same, 95000);
    EXPECT_EQ(result[50001], u"=50000"_qs);
}

}  // namespace
