/*
 * Builds the join progress window: a fixed-size window with no parent, a message label above a
 * "current / total" row, placed in twips. The join reaches it through ParaProgress: showPart
 * writes both numbers, pump hands control to the given function, and finished clears the numbers
 * and shows the end message.
 */
#include "main/textwin/frmMerge.h"

#include "main/dialogs/twips.h"

#include <QLabel>

using namespace Qt::StringLiterals;

frmMerge::frmMerge(std::function<void()> pump) : pump_(std::move(pump))
{
    setWindowTitle(u"分割ファイルマージ"_s);
    setFixedSize(Twips_ToPixels(3645), Twips_ToPixels(1020));
    lblMes = new QLabel(u"分割ファイルマージ処理中....."_s, this);
    lblMes->setGeometry(Twips_Rect(120, 60, 3300, 255));
    lbl0 = new QLabel(this);
    lbl0->setGeometry(Twips_Rect(120, 480, 1000, 255));
    lbl0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1 = new QLabel(u"/"_s, this);
    Label1->setGeometry(Twips_Rect(1140, 480, 200, 255));
    Label1->setAlignment(Qt::AlignCenter);
    lbl1 = new QLabel(this);
    lbl1->setGeometry(Twips_Rect(1360, 480, 1000, 255));
}

void frmMerge::showPart(int32_t current, int32_t total)
{
    lbl0->setText(QString::number(current));
    lbl1->setText(QString::number(total));
}

void frmMerge::pump()
{
    // Does nothing when no pump was given.
    if (pump_) pump_();
}

void frmMerge::finished()
{
    lbl0->clear();
    lbl1->clear();
    lblMes->setText(u"分割ファイルマージ終了"_s);
}
