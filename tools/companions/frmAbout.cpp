// AboutQV5's window and start.

#include "tools/companions/frmAbout.h"

#include "platform/host/instance.h"
#include "tools/companions/aboutart.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace {

// Places of the design in twips at 1440 to the inch, as pixels of a 96-dpi screen.
constexpr int px(int twips) { return twips / 15; }

struct LabelPlace {
    int index;
    int left, top;  // twips
    const char16_t *text;
};

// The rights notice, patent lines and product reading are our own neutral texts: they name no maker,
// patent or mark of anyone else.
const LabelPlace kLabels[] = {
    {0, 495, 240, u"用語と訳語の統一用ソフト兼解説表示ソフト"},
    {1, 907, 480, u"Terma-QV5 (ﾀｰﾏ ｷｭｰﾌﾞｲﾌｧｲﾌﾞ)"},
    {3, 645, 1185, u"(C) 2024 Terma-QV5 開発チーム"},
    {4, 862, 1440, u"Terma-QV5 Development Team"},
    {5, 1387, 1680, u"All Rights Reserved."},
    {7, 840, 2160, u"特許表示（日本）：なし"},
    {8, 840, 2400, u"特許表示（米国）：なし"},
    {10, 840, 2640, u"特許表示（その他の国）：なし"},
};

// The storage this suite really uses for its dictionaries, said in the notice's own style.
constexpr char16_t kStorageNotice[] = u"本製品のﾃﾞｰﾀﾍﾞｰｽｴﾝｼﾞﾝは、辞書の格納にSQLiteを使用しております。";

QLabel *picture(QWidget *parent, const QPixmap &pixmap, int left, int top, int width, int height)
{
    auto *image = new QLabel(parent);
    image->setPixmap(pixmap);
    image->setScaledContents(true);
    image->setGeometry(px(left), px(top), px(width), px(height));
    return image;
}

}  // namespace

frmAbout::frmAbout(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmAbout"_qs);
    setWindowTitle(u"Terma-QV5について"_qs);
    setWindowIcon(QIcon(productMark(QSize(64, 64))));
    setFixedSize(287, 377);

    for (const LabelPlace &place : kLabels) {
        QLabel *label = new QLabel(QString::fromUtf16(place.text), this);
        label->setObjectName(u"Label1_%1"_qs.arg(place.index));
        label->adjustSize();
        // The design's places were measured for narrower fonts: a longer line moves left to stay whole.
        const int left = std::min(px(place.left), std::max(0, width() - 4 - label->width()));
        label->move(left, px(place.top));
        Label1[place.index] = label;
    }
    Label1[2] = new QLabel(u"Version"_qs, this);
    Label1[2]->setObjectName(u"Label1_2"_qs);
    Label1[2]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Image1[0] = picture(this, productMark(QSize(px(975), px(630))), 2880, 3000, 975, 630);
    Image1[0]->setObjectName(u"Image1_0"_qs);

    Label1[6] = new QLabel(QString::fromUtf16(kStorageNotice), this);
    Label1[6]->setObjectName(u"Label1_6"_qs);
    Label1[6]->setWordWrap(true);
    Label1[6]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1[6]->setForegroundRole(QPalette::WindowText);
    Label1[6]->setGeometry(px(480), px(3720), px(3375), px(1275));

    Image1[1] = picture(this, storageMark(QSize(px(1575), px(510))), 2400, 5040, 1575, 510);
    Image1[1]->setObjectName(u"Image1_1"_qs);

    Form_Load();
}

void frmAbout::Form_Load()
{
    Label1[2]->setText(QString::fromUtf16(kAboutVersion));
    Label1[2]->adjustSize();
    Label1[2]->setGeometry(0, px(720), px(4395), Label1[2]->height());
}

void frmAbout::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

int runAboutQV5(QApplication &app)
{
    // Before any window: a second copy must end without ever showing one.
    host::InstanceLock lock(u"AboutQV5"_qs);
    if (!lock.acquired()) return 0;
    frmAbout about;
    about.show();
    return app.exec();
}
