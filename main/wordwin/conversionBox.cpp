#include "main/wordwin/conversionBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

ConversionBox::ConversionBox(QWidget &window) : window_(window) { window_.installEventFilter(this); }

ConversionBox::~ConversionBox()
{
    window_.removeEventFilter(this);
    if (box_) delete box_.data();
    // The command that converted returns first: the window's close then finds no conversion under it.
    if (closeRequested_)
        QMetaObject::invokeMethod(
            &window_, [window = &window_] { window->close(); }, Qt::QueuedConnection);
}

bool ConversionBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &window_ || event->type() != QEvent::Close) return false;
    // Unloading the window under the converter would release the document it converts into.
    closeRequested_ = true;
    event->ignore();
    return true;
}

wordlayer::ConversionWait ConversionBox::wait()
{
    return [this] { return keepWaiting(); };
}

bool ConversionBox::keepWaiting()
{
    if (!box_) {
        // Modal to the window: while the converter works the user can only stop it, and nothing of the
        // window can start another run on the document being replaced.
        box_ = new QProgressDialog(u"文書を変換しています..."_s, u"中止"_s, 0, 0, &window_);
        box_->setWindowTitle(u"ファイルの変換"_s);
        box_->setWindowModality(Qt::WindowModal);
        box_->setMinimumDuration(0);
        box_->setAutoReset(false);
        box_->setAutoClose(false);
        box_->show();
    }
    QCoreApplication::processEvents();
    return box_ && !box_->wasCanceled() && !closeRequested_;
}
