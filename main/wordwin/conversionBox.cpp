#include "main/wordwin/conversionBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace {

const QString kConverting = u"文書を変換しています..."_s;

// "経過時間 m:ss", or "経過時間 h:mm:ss" from the first hour.
QString ranText(qint64 seconds)
{
    const qint64 hours = seconds / 3600, minutes = seconds / 60 % 60;
    const QString ss = QString::number(seconds % 60).rightJustified(2, u'0');
    if (hours == 0) return u"経過時間 %1:%2"_s.arg(minutes).arg(ss);
    return u"経過時間 %1:%2:%3"_s.arg(hours).arg(QString::number(minutes).rightJustified(2, u'0'), ss);
}

}  // namespace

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
    return [this](qint64 ranMs) { return keepWaiting(ranMs); };
}

bool ConversionBox::keepWaiting(qint64 ranMs)
{
    if (!box_) {
        // Modal to the window: while the converter works the user can only stop it, and nothing of the
        // window can start another run on the document being replaced.
        box_ = new QProgressDialog(kConverting, u"中止"_s, 0, 0, &window_);
        box_->setWindowTitle(u"ファイルの変換"_s);
        box_->setWindowModality(Qt::WindowModal);
        box_->setMinimumDuration(0);
        box_->setAutoReset(false);
        box_->setAutoClose(false);
        box_->show();
    }
    // Once a second is enough: the label is laid out again at every change.
    if (box_ && ranMs / 1000 != shownSeconds_) {
        shownSeconds_ = ranMs / 1000;
        box_->setLabelText(kConverting + u'\n' + ranText(shownSeconds_));
    }
    QCoreApplication::processEvents();
    return box_ && !box_->wasCanceled() && !closeRequested_;
}
