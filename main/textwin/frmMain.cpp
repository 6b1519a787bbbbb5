/*
 * Builds the split progress window: a fixed-size window with a message label above a "current /
 * total" row, placed in twips. The split work reaches it through ParaProgress: showPart writes
 * both numbers, pump hands control to the given function, and finished replaces the message and
 * empties the row.
 */
#include "main/textwin/frmMain.h"

#include "main/dialogs/twips.h"
#include "main/textwin/formPlace.h"

#include <QLabel>

using namespace Qt::StringLiterals;

// Qt::Window keeps it a top-level window even with a parent; over both owns it and is the window
// it is centred on.
frmMain::frmMain(std::function<void()> pump, QWidget *over) : QWidget(over, Qt::Window), pump_(std::move(pump))
{
    setWindowTitle(u"RTFファイル分割"_s);
    setFixedSize(Twips_ToPixels(3675), Twips_ToPixels(855));
    lblMes = new QLabel(u"分割中......"_s, this);
    lblMes->setGeometry(Twips_Rect(120, 60, 2000, 255));
    lbl1 = new QLabel(this);
    lbl1->setGeometry(Twips_Rect(120, 420, 1000, 255));
    lbl1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl0 = new QLabel(u"/"_s, this);
    lbl0->setGeometry(Twips_Rect(1140, 420, 200, 255));
    lbl0->setAlignment(Qt::AlignCenter);
    lbl2 = new QLabel(this);
    lbl2->setGeometry(Twips_Rect(1360, 420, 1000, 255));
    // Centred last, because Form_CentreOver reads the fixed size set above.
    Form_CentreOver(*this, over);
}

void frmMain::showPart(int32_t current, int32_t total)
{
    lbl1->setText(QString::number(current));
    lbl2->setText(QString::number(total));
}

void frmMain::pump()
{
    // An empty pump makes this do nothing.
    if (pump_) pump_();
}

void frmMain::finished()
{
    lblMes->setText(u"分割処理終了"_s);
    // Clearing the slash and both numbers leaves only the end message.
    lbl0->clear();
    lbl1->clear();
    lbl2->clear();
}
