// The window of the occurrence list of one term.
#include "main/dialogs/frmUsedList.h"

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/usedListRun.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlComm.h"
#include "platform/grid/griddelegate.h"
#include "platform/grid/gridview.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Places of the design in twips, as pixels of a 96-dpi screen (15 twips to a pixel).
constexpr int px(int twips) { return twips / 15; }

constexpr int kFillDelayMs = 100;

// Text drawn against the right edge of its cell, cut off on the left when it is too long: the context
// before an occurrence ends where the occurrence begins, and the characters next to it must show.
class RightAligned final : public grid::GridDelegate {
public:
    using grid::GridDelegate::GridDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        grid::GridDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        option->textElideMode = Qt::ElideLeft;
        // One line: wrapped, the cell showed a line from the middle of the context.
        option->features &= ~QStyleOptionViewItem::WrapText;
    }
};

// Over the lower part of the window it serves, where the lists are, and whole on that window's screen;
// without a place of its own the window manager puts it at the screen's corner, over the menus.
void placeOver(QWidget &list, const QWidget *owner)
{
    if (!owner) return;
    const QRect frame = owner->frameGeometry();
    QPoint at(frame.center().x() - list.width() / 2, frame.top() + frame.height() / 2);
    if (const QScreen *screen = owner->screen()) {
        const QRect free = screen->availableGeometry();
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - list.width())));
        at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() - list.height())));
    }
    list.move(at);
}

QPushButton *barButton(QWidget *bar, const QString &caption, int left)
{
    auto *button = new QPushButton(caption, bar);
    button->setGeometry(px(left), px(60), px(975), px(495));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

frmUsedList::frmUsedList(MainServices &services, UsedListDocument &document, QWidget *owner)
    : QWidget(owner, Qt::Tool), services_(services), document_(document)
{
    // A tool window of the document window: the window manager keeps it above the window it serves, so
    // a click into the document does not bury it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"使用箇所一覧"_s);
    // The Word window's list is a little narrower at first.
    resize(px(document.window() == DocWindow::Word ? 10905 : 10935), px(2895));
    placeOver(*this, owner);
    buildControls();
    Form_Load();
}

frmUsedList::~frmUsedList() = default;

void frmUsedList::buildControls()
{
    Toolbar1 = new QWidget(this);
    Toolbar1->setFixedHeight(px(615));
    Command1 = barButton(Toolbar1, u"逐語置換"_s, 0);
    Command2 = barButton(Toolbar1, u"閉じる"_s, 975);

    UsedList_SetUp(vaSpread1, document_.window());
    vaSpread1View = new grid::GridView(this);
    vaSpread1View->setGrid(&vaSpread1);
    const int32_t mae = ListCols(vaSpread1)[ListColumn::Mae];
    vaSpread1View->setItemDelegateForColumn(mae - 1, new RightAligned(vaSpread1View));

    // The grid fills the window below the toolbar, whatever its size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addWidget(vaSpread1View, 1);

    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &frmUsedList::Timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &frmUsedList::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmUsedList::Command2_Click);
    connect(vaSpread1View, &grid::GridView::buttonClicked, this, &frmUsedList::vaSpread1_ButtonClicked);
    connect(vaSpread1View, &grid::GridView::comboSelected, this, &frmUsedList::vaSpread1_ComboSelChange);
}

void frmUsedList::Form_Load()
{
    vaSpread1.setMaxRows(0);
    setTimer1Interval(kFillDelayMs);
    show();
}

void frmUsedList::setTimer1Interval(int interval)
{
    if (walking_) return;
    if (interval <= 0)
        Timer1.stop();
    else
        Timer1.start(interval);
}

void frmUsedList::Timer1_Timer()
{
    Timer1.stop();
    if (!walking_) FillList();
}

void frmUsedList::FillList() { UsedList_Fill(vaSpread1, document_); }

void frmUsedList::Command1_Click()
{
    if (walking_) return;
    // Marked walking first: the document window's run guard closes every list of one term but a walking one.
    walking_ = true;
    if (!document_.beginWalk()) {
        walking_ = false;
        return;
    }
    Timer1.stop();
    hide();
    host::Prompter &prompter = document_.walkPrompter() ? *document_.walkPrompter() : services_.prompter;
    const UsedListWalkResult result = document_.window() == DocWindow::Word
                                          ? UsedList_ReplaceW(services_.engine, prompter, vaSpread1, document_)
                                          : UsedList_Replace(services_.engine, prompter, vaSpread1, document_);
    walking_ = false;
    // Letting go of the document window may close it (a close asked for during the walk), and with it
    // this window.
    const QPointer<frmUsedList> self(this);
    document_.endWalk(result);
    if (self) close();
}

void frmUsedList::Command2_Click() { close(); }

void frmUsedList::vaSpread1_ButtonClicked(int col, int row)
{
    QString entryNo;
    if (!UsedList_ShowPlace(vaSpread1, document_, col, row, &entryNo)) return;
    if (col == ListCols(vaSpread1)[ListColumn::KaisetuHyouji]) {
        const MainConfig &config = services_.config;
        Api_ShowKaisetu(services_.launcher, services_.prompter, config.gstrResultExe(), config.gstrDicName(), entryNo,
                        Comm_LangFlag(config));
    }
    vaSpread1View->setFocus();
}

void frmUsedList::vaSpread1_ComboSelChange(int col, int row, int index)
{
    UsedList_ChooseCand(vaSpread1, col, row, index);
}

void frmUsedList::closeEvent(QCloseEvent *event)
{
    // The walk reads the list to its end; it closes the window itself when it is done.
    if (walking_) {
        event->ignore();
        return;
    }
    Timer1.stop();
    event->accept();
    if (QWidget *owner = parentWidget()) {
        owner->activateWindow();
        owner->setFocus();
    }
    emit unloaded();
}

frmUsedList *UsedList_Open(QPointer<frmUsedList> &slot, MainServices &services, UsedListDocument &document,
                           QWidget *owner)
{
    if (!slot) slot = new frmUsedList(services, document, owner);
    frmUsedList *list = slot;
    if (list->isWalking()) return list;
    list->setTimer1Interval(kFillDelayMs);
    if (!list->isVisible()) list->show();
    list->raise();
    list->activateWindow();
    list->vaSpread1View->setFocus();
    return list;
}

void UsedList_CloseForRun(QPointer<frmUsedList> &slot)
{
    if (slot && !slot->isWalking()) slot->close();
}
