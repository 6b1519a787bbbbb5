// Documents taller than Qt's layout of a page without a height holds (8,388,607 pixels): shown, they lay
// out to their end; documents taller than its layout holds at all (2^25 pixels) are drawn smaller or
// wrapped wider, and a paste that would make one is refused. Each case runs in a child process, so that
// a layout that never ends fails the case (after a wait far longer than the work takes) rather than the
// whole run.
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/tests/rtfoflines.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace richtext;
using richtext_test::rtfIn;
using richtext_test::rtfOfLines;

namespace {

// Qt's height of a document without pages, and the most its layout holds.
constexpr double kUnpagedHeight = 8'388'607;
constexpr double kMostQtHolds = 33'554'432;

// What a child reports: empty when all went as it should, else what did not.
using ChildWork = std::function<std::string()>;

// Runs work in a child process; what it reported, or why it did not report. The wait is no measure of
// speed: the work takes a second or two, a layout that loops takes for ever.
std::string inChild(const ChildWork &work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string report = work();
        [[maybe_unused]] const ssize_t written = write(pipeEnds[1], report.data(), report.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    constexpr int kWaitSeconds = 120;
    int status = 0;
    pid_t ended = 0;
    for (int tenth = 0; tenth < kWaitSeconds * 10 && ended == 0; ++tenth) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0) usleep(100'000);
    }
    std::string report;
    if (ended == child) {
        char buffer[512];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
        if (!WIFEXITED(status)) report = "the child ended on signal " + std::to_string(WTERMSIG(status));
    } else {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        report = "the layout did not end in " + std::to_string(kWaitSeconds) + " s";
    }
    close(pipeEnds[0]);
    return report;
}

QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

std::string heightReport(const QTextDocument &doc, double atLeast)
{
    const double height = doc.documentLayout()->documentSize().height();
    if (height < atLeast || height >= kMostQtHolds) return "laid out " + std::to_string(height) + " pixels tall";
    return {};
}

// An RTF of one paragraph of count ideographs in halfPoints half points.
QByteArray rtfOfIdeographs(int count, int halfPoints)
{
    return rtfIn(halfPoints, QByteArray("\\u12354?").repeated(count));
}

// Opens the file in the box as the text window does, with a pump and a stop never asked for.
bool openShown(RichTextBox &box, const QString &path)
{
    return static_cast<bool>(box.LoadFile(
        path, FileType::RTF, [] { QApplication::processEvents(); }, [] { return false; }));
}

using Put = std::function<bool(RichTextBox &)>;
using Check = std::function<std::string(RichTextBox &, RichTextBoxView &)>;

// In a child (inChild): a box shown in a view of size, filled by put, then checked.
std::string inShownBox(QSize size, const Put &put, const Check &check)
{
    return inChild([&]() -> std::string {
        RichTextBox box;
        RichTextBoxView view(box);
        view.resize(size);
        view.show();
        QApplication::processEvents();
        if (!put(box)) return "not put in";
        QApplication::processEvents();
        return check(box, view);
    });
}

}  // namespace

TEST(TallDocument, AParagraphWrappedPastQtsUnpagedHeightLaysOutToItsEnd)
{
    // 90,000 ideographs in 72 points, one a line in a narrow view: some 9.4 million pixels in one
    // paragraph, which Qt lays out in one go.
    const QByteArray rtf = rtfOfIdeographs(90'000, 144);
    const std::string report = inShownBox(
        {150, 400},
        [&](RichTextBox &box) {
            box.setTextRTF(rtf);
            return true;
        },
        [](RichTextBox &box, RichTextBoxView &) { return heightReport(*box.document(), kUnpagedHeight); });
    EXPECT_EQ(report, "");
}

TEST(TallDocument, LinesPastQtsUnpagedHeightOpenShownAndTheViewGoesToTheEndAndIsResized)
{
    // 90,000 lines of 72 points (540 KB): some 9.4 million pixels.
    QTemporaryDir folder;
    const QString path = writeFile(folder, u"tall.rtf"_qs, rtfOfLines(90'000, 144));
    ASSERT_FALSE(path.isEmpty());
    const Put open = [&](RichTextBox &box) { return openShown(box, path); };
    const std::string report =
        inShownBox({1200, 800}, open, [](RichTextBox &box, RichTextBoxView &view) -> std::string {
            QScrollBar &bar = *view.verticalScrollBar();
            bar.setValue(bar.maximum());
            QApplication::processEvents();
            const int end = bar.value();
            if (end < kUnpagedHeight) return "the view went down to " + std::to_string(end) + " only";
            for (const int width : {900, 1300}) {
                view.resize(width, 800);
                QApplication::processEvents();
            }
            if (bar.value() != end)
                return "the view moved from " + std::to_string(end) + " to " + std::to_string(bar.value());
            return heightReport(*box.document(), kUnpagedHeight);
        });
    EXPECT_EQ(report, "");
}

TEST(TallDocument, LinesTooTallForQtsLayoutInTheirSizeOpenDrawnSmallerAndLayOutWithinIt)
{
    // 330,000 lines of 72 points (2 MB): 34 million pixels in IPA Gothic, more than Qt's layout holds.
    QTemporaryDir folder;
    const QString path = writeFile(folder, u"taller.rtf"_qs, rtfOfLines(330'000, 144));
    ASSERT_FALSE(path.isEmpty());
    const Put open = [&](RichTextBox &box) { return openShown(box, path); };
    const std::string report =
        inShownBox({1200, 800}, open, [](RichTextBox &box, RichTextBoxView &view) -> std::string {
            box.select(box.TextLength() - 2, 1);
            if (box.SelFontSize() != 72)
                return "the text reports " + std::to_string(box.SelFontSize().value_or(0)) + " points";
            view.moveCursor(QTextCursor::End);
            QApplication::processEvents();
            return heightReport(*box.document(), kUnpagedHeight);
        });
    EXPECT_EQ(report, "");
}

TEST(TallDocument, AViewTooNarrowForALongParagraphWrapsItWiderThanItself)
{
    // 400,000 ideographs of 72 points, one a line 150 pixels wide: 42 million pixels.
    const QByteArray rtf = rtfOfIdeographs(400'000, 144);
    QTemporaryDir folder;
    const QString path = writeFile(folder, u"paragraph.rtf"_qs, rtf);
    ASSERT_FALSE(path.isEmpty());
    struct Case {
        const char *name;
        Put put;
    };
    const Case cases[] = {
        {"opened", [&](RichTextBox &box) { return openShown(box, path); }},
        {"inserted by the program at the end of a short text",
         [&](RichTextBox &box) {
             box.setText(u"short"_qs);
             box.select(5, 0);
             box.setSelRTF(rtf);
             return true;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string report =
            inShownBox({150, 400}, c.put, [](RichTextBox &box, RichTextBoxView &view) -> std::string {
                view.moveCursor(QTextCursor::End);
                QApplication::processEvents();
                if (std::string height = heightReport(*box.document(), kUnpagedHeight); !height.empty()) return height;
                if (box.document()->pageSize().width() <= view.viewport()->width())
                    return "wrapped as wide as the view";
                return {};
            });
        EXPECT_EQ(report, "");
    }
}

TEST(TallDocument, APasteThatWouldMakeTheDocumentTooTallForQtsLayoutIsRefusedAndAnnounced)
{
    const std::string report = inChild([&]() -> std::string {
        RichTextBox box;
        box.setText(u"a short document"_qs);
        RichTextBoxView view(box);
        view.resize(1200, 800);
        view.show();
        QApplication::processEvents();
        int refusals = 0;
        QObject::connect(&view, &RichTextBoxView::pasteRefused, [&refusals] { ++refusals; });
        auto *data = new QMimeData;
        data->setData(u"text/rtf"_qs, rtfOfLines(330'000, 144));
        QGuiApplication::clipboard()->setMimeData(data);
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        if (refusals != 1) return "heard " + std::to_string(refusals) + " refusals";
        if (box.Text() != u"a short document"_qs) return "the document changed";
        // A paste of a few of those lines goes in.
        auto *few = new QMimeData;
        few->setData(u"text/rtf"_qs, rtfOfLines(3, 144));
        QGuiApplication::clipboard()->setMimeData(few);
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        if (refusals != 1 || !box.Text().contains(u"x\r\nx\r\nx"_qs)) return "a short paste did not go in";
        return {};
    });
    EXPECT_EQ(report, "");
}
