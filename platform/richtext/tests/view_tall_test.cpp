// Documents taller than Qt's layout of a page without a height holds (8,388,607 pixels): shown, they lay
// out to their end. Each case runs in a child process, so that a layout that never ends fails the case
// (after a wait far longer than the work takes) rather than the whole run.
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace richtext;

namespace {

// Qt's height of a document without pages.
constexpr double kUnpagedHeight = 8'388'607;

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

// An RTF of lines short lines ("x") in a size of halfPoints half points.
QByteArray rtfOfLines(int lines, int halfPoints)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil IPAGothic;}}\\fs" + QByteArray::number(halfPoints) + " ";
    for (int i = 0; i < lines; ++i) rtf += "x\\par ";
    return rtf + "}";
}

std::string heightReport(const QTextDocument &doc, double atLeast)
{
    const double height = doc.documentLayout()->documentSize().height();
    if (height < atLeast) return "laid out " + std::to_string(height) + " pixels tall";
    return {};
}

}  // namespace

TEST(TallDocument, AParagraphWrappedPastQtsUnpagedHeightLaysOutToItsEnd)
{
    // 90,000 ideographs in 72 points, one a line in a narrow view: some 9.4 million pixels in one
    // paragraph, which Qt lays out in one go.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil IPAGothic;}}\\fs144 ";
    for (int i = 0; i < 90'000; ++i) rtf += "\\u12354?";
    rtf += "}";
    const std::string report = inChild([&] {
        RichTextBox box;
        RichTextBoxView view(box);
        view.resize(150, 400);
        view.show();
        QApplication::processEvents();
        box.setTextRTF(rtf);
        QApplication::processEvents();
        return heightReport(*box.document(), kUnpagedHeight);
    });
    EXPECT_EQ(report, "");
}

TEST(TallDocument, LinesPastQtsUnpagedHeightOpenShownAndTheViewGoesToTheEndAndIsResized)
{
    // 90,000 lines of 72 points (540 KB): some 9.4 million pixels.
    QTemporaryDir folder;
    const QString path = writeFile(folder, u"tall.rtf"_qs, rtfOfLines(90'000, 144));
    ASSERT_FALSE(path.isEmpty());
    const std::string report = inChild([&]() -> std::string {
        RichTextBox box;
        RichTextBoxView view(box);
        view.resize(1200, 800);
        view.show();
        QApplication::processEvents();
        if (!box.LoadFile(path, FileType::RTF, [] { QApplication::processEvents(); }, [] { return false; }))
            return "not opened";
        QApplication::processEvents();
        QScrollBar &bar = *view.verticalScrollBar();
        bar.setValue(bar.maximum());
        QApplication::processEvents();
        const int end = bar.value();
        if (end < kUnpagedHeight) return "the view went down to " + std::to_string(end) + " only";
        for (const int width : {900, 1300}) {
            view.resize(width, 800);
            QApplication::processEvents();
        }
        if (bar.value() != end) return "the view moved from " + std::to_string(end) + " to " + std::to_string(bar.value());
        return heightReport(*box.document(), kUnpagedHeight);
    });
    EXPECT_EQ(report, "");
}
