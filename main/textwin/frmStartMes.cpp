/*
 * Asks whether a split run may start and holds the caller in confirm until an answer comes,
 * running a nested event loop while it waits. The buttons and the close box record answer_ and
 * quit that loop through loop_, and a single-shot timer quits it when the wait runs out. loop_ is
 * set only while confirm waits, so a click at any other time only records the answer.
 */
#include "main/textwin/frmStartMes.h"

#include "main/dialogs/twips.h"
#include "main/textwin/formPlace.h"
#include "main/textwin/mdlPara.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

frmStartMes::frmStartMes(const QWidget *over)
{
    setWindowTitle(u"処理開始"_s);
    setFixedSize(Twips_ToPixels(4680), Twips_ToPixels(1275));
    lblMes = new QLabel(this);
    lblMes->setGeometry(Twips_Rect(120, 120, 4440, 375));
    cmdDo[0] = new QPushButton(u"OK"_s, this);
    cmdDo[0]->setGeometry(Twips_Rect(1200, 660, 1095, 375));
    cmdDo[0]->setDefault(true);
    cmdDo[1] = new QPushButton(u"Cancel"_s, this);
    cmdDo[1]->setGeometry(Twips_Rect(2400, 660, 1095, 375));
    for (int i = 0; i < 2; ++i) connect(cmdDo[i], &QPushButton::clicked, this, [this, i] { cmdDo_Click(i); });
    Form_CentreOver(*this, over);
}

frmStartMes::~frmStartMes() = default;

void frmStartMes::cmdDo_Click(int index)
{
    answer_ = index == 0 ? StartOk : StartCancel;
    if (loop_) loop_->quit();
}

void frmStartMes::closeEvent(QCloseEvent *event)
{
    // The close box counts as OK only when no button has answered first.
    if (answer_ == StartNone) answer_ = StartOk;
    if (loop_) loop_->quit();
    event->accept();
}

int16_t frmStartMes::confirm(int32_t parts, int waitMs)
{
    answer_ = StartNone;
    lblMes->setText(QString::number(parts) + u"個に分割しました。処理を開始します。"_s);
    show();
    QEventLoop loop;
    loop_ = &loop;
    // The timer is a child of the local loop, so it dies with it and cannot fire later; a negative
    // wait is raised to 0, which quits the loop as soon as it starts.
    QTimer::singleShot(std::max(waitMs, 0), &loop, &QEventLoop::quit);
    if (answer_ == StartNone) loop.exec();
    loop_ = nullptr;
    hide();
    // An unanswered wait (StartNone) is returned as StartOk.
    return answer_ == StartCancel ? StartCancel : StartOk;
}
