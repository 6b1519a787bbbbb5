// The frame of the statistics windows and their print command.

#include "main/dialogs/tokeframe.h"

#include "common/mdlPrn.h"
#include "platform/host/prompter.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A multi-line box without border on the window's background, so it reads like a label.
QPlainTextEdit *nameBox(QWidget *parent, const QString &objectName)
{
    // Built by each caller for one of the two name rows; parent owns the box.
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(objectName);
    box->setFrameShape(QFrame::NoFrame);
    box->setBackgroundVisible(false);
    QPalette palette = box->palette();
    // The base colour takes the window colour, so the editable box blends in like a label.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setTabChangesFocus(true);
    const QFontMetrics metrics(box->font());
    // Two lines plus 8 pixels high, and at least 24 full-width characters wide.
    box->setFixedHeight(metrics.lineSpacing() * 2 + 8);
    box->setMinimumWidth(metrics.horizontalAdvance(u'あ') * 24);
    return box;
}

}  // namespace

// Flags keep the dialog to a fixed size with only a title and a close button.
TokeFrame::TokeFrame(host::Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      prompter_(prompter)
{
    // The print dialog is the default choice; tests replace the public member with another
    // chooser.
    choosePrinter = toke::printDialogChoice(this);
    // The seal grid is set up once here and only ever printed, never shown.
    toke::setUpSealGrid(vaSpread1);

    auto *names = new QGroupBox(this);
    auto *nameRows = new QGridLayout(names);
    const QString captions[2] = {u"文書ﾌｧｲﾙ："_qs, u"辞書ﾌｧｲﾙ："_qs};
    for (int i = 0; i < 2; ++i) {
        nameCaption_[i] = new QLabel(captions[i], names);
        // Object names Label1_0 and Label1_1, Text1_0 and Text1_1 keep the indices of the captions
        // and boxes.
        nameCaption_[i]->setObjectName(u"Label1_%1"_qs.arg(i));
        nameCaption_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Text1[i] = nameBox(names, u"Text1_%1"_qs.arg(i));
        nameRows->addWidget(nameCaption_[i], i, 0);
        nameRows->addWidget(Text1[i], i, 1);
    }

    auto *counters = new QGroupBox(this);
    // The counter frame starts empty; subclasses fill it through addCounterRow, and the stretch on
    // column 0 pushes the figures to the right edge.
    counterRows_ = new QGridLayout(counters);
    counterRows_->setColumnStretch(0, 1);

    cmdPrint = new QPushButton(u"印刷"_qs, this);
    cmdPrint->setObjectName(u"cmdPrint"_qs);
    Command2 = new QPushButton(u"閉じる"_qs, this);
    Command2->setObjectName(u"Command2"_qs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(Command2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(counters);
    layout->addLayout(buttons);
    // The fixed size constraint makes the dialog take its layout's size, matching the fixed-size
    // flag.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdPrint, &QPushButton::clicked, this, &TokeFrame::cmdPrint_Click);
    // 閉じる rejects; only a print that was not cancelled accepts.
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

TokeFrame::~TokeFrame() = default;

void TokeFrame::addCounterRow(QLabel *&caption, QLabel *&figure, const QString &captionText)
{
    // The new row goes below the rows already in the grid layout.
    const int row = counterRows_->rowCount();
    auto *box = counterRows_->parentWidget();
    caption = new QLabel(captionText, box);
    // Figures start at 0 until the subclass sets them.
    figure = new QLabel(u"0"_qs, box);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for ten digits, so large counts keep the column width.
    figure->setMinimumWidth(QFontMetrics(figure->font()).horizontalAdvance(u"0000000000"_qs));
    counterRows_->addWidget(caption, row, 0);
    counterRows_->addWidget(figure, row, 1);
}

void TokeFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen rather than on the document window, as a statistics sheet.
    if (const QScreen *screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TokeFrame::cmdPrint_Click()
{
    const host::Message question{u"印刷処理を行います。よろしいですか？"_qs, u"メッセージ"_qs, host::Icon::Question,
                                 host::Buttons::YesNo};
    // Any answer but Yes leaves without printing and keeps the window open.
    if (prompter_.ask(question) != host::Answer::Yes) return;
    const QDateTime now = clock();
    // The date and time come first because the check-date line's two slots open the template; the
    // subclass values fill the remaining slots in order.
    const QStringList values = QStringList{toke::dateText(now.date()), toke::timeText(now.time())} + printValues();
    vaSpread1.printSettings().header = Prn_FillTemplate(printTemplate(), values);
    // Only a cancelled printer choice returns here, leaving the window open.
    if (toke::printSealGrid(vaSpread1, choosePrinter) == toke::PrintOutcome::Cancelled) return;
    // Printed or failed: the window closes either way, a failure showing nothing of its own.
    accept();
}
