#pragma once
// The frame both statistics windows share: the two name boxes (document and dictionary file), the
// counter rows, 印刷 and 閉じる, and the hidden print grid with its two seal boxes. 印刷 asks first, then
// prints one page whose header holds the figures and closes the window; a cancelled print dialog keeps
// the window open, a failed print closes it all the same.

#include "main/dialogs/tokeprint.h"
#include "platform/grid/gridmodel.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QGridLayout;

namespace host {
class Prompter;
}

class TokeFrame : public QDialog {
    Q_OBJECT
public:
    // prompter asks the print question; it must outlive the window.
    TokeFrame(host::Prompter &prompter, QWidget *parent);
    ~TokeFrame() override;

    // The name boxes look like labels but stay editable: the printout takes what they hold.
    QPlainTextEdit *Text1[2] = {};
    QPushButton *cmdPrint = nullptr;
    QPushButton *Command2 = nullptr;
    // The print grid; never shown.
    grid::GridModel vaSpread1;

    // Seams: the clock of the printed date and time, and the printer choice (the print dialog).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    toke::PrinterChoice choosePrinter;

protected:
    // The captions "文書ﾌｧｲﾙ：" and "辞書ﾌｧｲﾙ：" of the name boxes (Label1(0) and Label1(1)).
    QLabel *nameCaption_[2] = {};
    // Adds a counter row (caption on the left, the figure right-aligned) to the counter frame.
    void addCounterRow(QLabel *&caption, QLabel *&figure, const QString &captionText);
    // The filled header: the template and the values after the date and time, in slot order.
    virtual QString printTemplate() const = 0;
    virtual QStringList printValues() const = 0;
    void showEvent(QShowEvent *event) override;

    host::Prompter &prompter_;

private:
    void cmdPrint_Click();

    QGridLayout *counterRows_ = nullptr;
};
