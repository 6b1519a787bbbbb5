// Kd4Update's progress window: its look, layout, blink and close handling. The work is in
// frmMainWork.cpp.

#include "tools/companions/frmMain.h"

#include "tools/companions/modMain.h"
#include "tools/companions/updateart.h"
#include "tools/companions/updateerrors.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace {

// The title line of the edition the patch serves; a placeholder of our own.
constexpr char16_t kEditionTitle[] = u"Terma-QV5 技術用語集エディション（第５版対応）";

constexpr int kPictureWidth = 441;
constexpr int kPictureHeight = 313;
constexpr int kLabelHeight = 45;
// Only the third line is shifted right; Form_Load keeps each label's x and changes only its y, so
// this offset lasts.
constexpr int kLabelLefts[3] = {0, 0, 8};

// Events at most every 15 ms: taking them in after every listed folder would cost more than the search.
std::function<void()> throttledPump()
{
    // The clock is held in a shared_ptr because std::function copies its lambda, and every copy
    // must share one last-pump time.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [clock] {
        if (clock->elapsed() < 15) return;
        QCoreApplication::processEvents();
        clock->restart();
    };
}

}  // namespace

frmMain::frmMain(modMain &module, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::Tool | Qt::FramelessWindowHint), pump(throttledPump()), module_(module)
{
    setObjectName(u"frmMain"_qs);
    setWindowTitle(QString());
    setWindowIcon(QIcon(editionMark(QSize(64, 64))));
    // Application-modal, so the program's other windows take no input while the work runs.
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    picQV5 = new QLabel(this);
    picQV5->setObjectName(u"picQV5"_qs);
    picQV5->setPixmap(editionPicture());
    picQV5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picQV5->setGeometry(0, 0, kPictureWidth, kPictureHeight);

    const QString texts[3] = {QString::fromUtf16(kEditionTitle), u"アップグレードパッチ　処理中"_qs,
                              u"しばらくお待ちください・・・"_qs};
    QFont font(QStringList{u"IPAGothic"_qs, u"IPAexGothic"_qs}, 24);
    font.setWeight(QFont::Normal);
    for (int i = 0; i < 3; ++i) {
        lblMsg[i] = new QLabel(texts[i], this);
        lblMsg[i]->setObjectName(u"lblMsg_%1"_qs.arg(i));
        lblMsg[i]->setAlignment(Qt::AlignCenter);
        lblMsg[i]->setFont(font);
        QPalette black = lblMsg[i]->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        lblMsg[i]->setPalette(black);
        // width() here is the window's size before Form_Load; Form_Load then widens each label to
        // the screen.
        lblMsg[i]->setGeometry(kLabelLefts[i], 0, width(), kLabelHeight);
    }

    tmrDsp = new QTimer(this);
    tmrDsp->setInterval(1);
    tmrDsp->setSingleShot(true);
    connect(tmrDsp, &QTimer::timeout, this, &frmMain::tmrDsp_Timer);

    tmrRight = new QTimer(this);
    tmrRight->setInterval(500);
    connect(tmrRight, &QTimer::timeout, this, &frmMain::tmrRight_Timer);
    // The blink starts at construction, before the work timer is started.
    tmrRight->start();

    // screen() can be null, which Form_Load records as a failure instead of laying out.
    Form_Load(screen());
}

void frmMain::Form_Load(const QScreen *screen)
{
    if (!screen) {
        // The failure is appended to the module's error text under this procedure's name, and the
        // labels keep their construction-time places.
        module_.gstrErrMsg += trappedRecord(noScreenError(), u"frmMain_Load");
    } else {
        // The full geometry, not the available geometry, so the white window also covers the task
        // bars.
        const QRect area = screen->geometry();
        resize(area.size());
        const float screenWidth = static_cast<float>(area.width());
        const float screenHeight = static_cast<float>(area.height());
        for (QLabel *label : lblMsg) label->resize(area.width(), kLabelHeight);
        // On a 1920×1080 screen the picture goes to x = 960 − 220.5 = 739.5, rounded to 740, and y
        // = 108.
        picQV5->move(qRound(screenWidth / 2 - kPictureWidth / 2.0f), qRound(screenHeight / 10));
        // The three lines sit at 6, 7 and 8 tenths of the height: 648, 756 and 864 on a 1080-pixel
        // screen.
        for (int i = 0; i < 3; ++i)
            lblMsg[i]->move(lblMsg[i]->x(), qRound(screenHeight / 10 * static_cast<float>(6 + i)));
    }
    // Started in both branches, so a missing screen never leaves the window up without its work.
    tmrDsp->start();
}

// Toggling every 500 ms makes one full blink last a second.
void frmMain::tmrRight_Timer() { lblMsg[2]->setVisible(lblMsg[2]->isHidden()); }

void frmMain::closeEvent(QCloseEvent *event)
{
    // The work cannot be stopped halfway: a half-copied install is worse than a wait.
    if (!closingConfirmed_) {
        // Ignoring the event keeps the window open; only closingConfirmed_ lets a close through.
        event->ignore();
        return;
    }
    event->accept();
    // The guard makes unloaded() fire only once, even if a later close is accepted again.
    if (!unloaded_) {
        unloaded_ = true;
        emit unloaded();
    }
}

void frmMain::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    // The rectangle is shrunk by one pixel because drawRect with a 1-pixel pen covers its right
    // and bottom edge, which would otherwise fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
