#include "platform/richtext/view/steplayout.h"

#include "platform/richtext/docformat.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace richtext {

namespace {

// What one step aims to take: a pump that runs every 15 ms or so then takes input at nearly every call.
constexpr qint64 kStepMs = 8;
constexpr int kFirstStepChars = 4096;
constexpr int kMinStepChars = 256;
constexpr int kMaxStepChars = 1 << 20;

// Holds back the timer events of Qt's layout (its timed layout steps, and the size it reports to the
// view as they go) while the steps are ours. The timers keep running and are heard again afterwards.
class HeldTimers : public QObject {
public:
    explicit HeldTimers(QObject &layout) : m_layout(&layout) { layout.installEventFilter(this); }
    ~HeldTimers() override
    {
        if (m_layout) m_layout->removeEventFilter(this);
    }
    HeldTimers(const HeldTimers &) = delete;
    HeldTimers &operator=(const HeldTimers &) = delete;

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Timer; }

private:
    QPointer<QObject> m_layout;  // a document deletes the layout it replaces
};

}  // namespace

bool layOutInSteps(QTextDocument &doc, const std::function<bool()> &between, int through)
{
    QAbstractTextDocumentLayout *const layout = doc.documentLayout();
    if (isModelDocument(doc)) return true;
    const HeldTimers held(*layout);
    QSizeF page = doc.pageSize();
    int stepChars = kFirstStepChars;
    int laidOut = 0;  // the document is laid out up to here
    // One past the last position to lay out.
    const int end = through < doc.characterCount() ? std::max(through, 0) + 1 : doc.characterCount();
    for (;;) {
        // Asked for the place of a paragraph, Qt's layout lays out every paragraph before it that it has
        // not laid out yet, and that one.
        QElapsedTimer clock;
        clock.start();
        const QTextBlock block = doc.findBlock(std::min(laidOut + stepChars, end - 1));
        layout->blockBoundingRect(block);
        laidOut = block.position() + block.length();
        const qint64 ms = clock.elapsed();
        if (ms < kStepMs / 2) stepChars = std::min(stepChars * 2, kMaxStepChars);
        if (ms > kStepMs * 2) stepChars = std::max(stepChars / 2, kMinStepChars);
        if (laidOut >= end) return true;
        if (!between()) return false;
        if (doc.documentLayout() != layout) return true;  // another layout: it lays out as it will
        if (doc.pageSize() != page) {
            page = doc.pageSize();
            laidOut = 0;
        }
    }
}

}  // namespace richtext
