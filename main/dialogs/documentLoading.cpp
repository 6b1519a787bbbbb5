#include "main/dialogs/documentLoading.h"

#include "main/dialogs/documentWindow.h"
#include "main/dialogs/statusLabel.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;

QString DocumentLoading::statusText() { return u"文書を読み込んでいます..."_s; }

DocumentLoading::DocumentLoading(DocumentWindow &window)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Over the labels, from the first one to the bar's end: the settings they show do not change while
    // a document loads.
    line_ = new QLabel(statusText(), window.Picture2);
    const int left = window.Label1->geometry().left();
    line_->setGeometry(left, 0, std::max(0, window.Picture2->width() - left), window.Picture2->height());
    line_->setAutoFillBackground(true);
    line_->show();
    line_->raise();
    window.repaint();
}

DocumentLoading::~DocumentLoading()
{
    delete line_.data();
    QApplication::restoreOverrideCursor();
}
