/*
 * Builds and runs the entry list window. The constructor lays out the toolbar and a locked
 * ten-column grid from kColumns, copies the entry number from the search grid's current row, and
 * starts a 100 ms single-shot timer whose timeout runs loadList. loadList writes one row per
 * record of currentNo_ and numbers the rows 1, 2, … in the hidden 番号 column; frmDicMent uses that
 * number together with 標準表記番号 to find the same record again. Paging and editing only change
 * currentNo_ or run the editor, then restart the timer, so every change ends in a fresh read
 * through pos_.
 */
#include "tools/dictadmin/frmDicDetail.h"

#include "tools/dictadmin/frmDicMent.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridview.h"
#include "platform/host/prompter.h"

#include <algorithm>

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

namespace {

// One grid column: caption, width in the grid's character units, cell type, and text limit (0
// leaves the grid's limit unset).
struct ColumnSpec {
    const char16_t *caption;
    double width;  // 0: the grid's default
    grid::CellType type;
    int32_t maxLength;
};

// Grid column c, counted from 1, is kColumns[c - 1], so this order is the grid's column order;
// later code finds columns by caption, not by position.
const ColumnSpec kColumns[] = {
    {u"解説", 8, grid::CellType::Button, 0},
    {u"見出し語", 17.75, grid::CellType::Edit, 256},
    {u"日英", 5.25, grid::CellType::Edit, 60},
    {u"標準表記番号", 9.88, grid::CellType::Edit, 60},
    {u"表記種別", 8.13, grid::CellType::Edit, 60},
    {u"表示ﾌﾗｸﾞ", 9, grid::CellType::Edit, 60},
    {u"品詞", 7.37, grid::CellType::Edit, 60},
    {u"書式ﾌﾗｸﾞ", 0, grid::CellType::Edit, 60},
    {u"書式付き表記", 19.62, grid::CellType::Edit, 256},
    {u"番号", 0, grid::CellType::Integer, 0},
};

// Shows text with a single OK button under the title メッセージ and waits for it.
void tell(host::Prompter &prompter, const QString &text, host::Icon icon)
{
    prompter.ask({text, u"メッセージ"_qs, icon, host::Buttons::Ok});
}

}  // namespace

frmDicDetail::frmDicDetail(AdminServices &services, AdminShared &shared, grid::GridModel &searchGrid,
                           const QString &dicPath)
    : services_(services), shared_(shared), dicPath_(dicPath)
{
    setWindowTitle(u"見出し語詳細一覧"_qs);
    mnuFile = menuBar()->addMenu(u"ﾌｧｲﾙ(&F)"_qs);
    mnuExit = mnuFile->addAction(u"閉じる(&x)"_qs, this, &QWidget::close);

    Toolbar1 = addToolBar(u"Toolbar1"_qs);
    Toolbar1->setMovable(false);
    const char16_t *pageCaptions[] = {u"前ﾍﾟｰｼﾞ", u"次ﾍﾟｰｼﾞ"};
    for (int i = 0; i < 2; ++i) {
        cmdAction[i] = new QPushButton(QString::fromUtf16(pageCaptions[i]));
        Toolbar1->addWidget(cmdAction[i]);
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { movePage(i); });
    }
    const char16_t *editCaptions[] = {u"追加", u"更新", u"削除"};
    for (int i = 0; i < 3; ++i) {
        cmdDbMent[i] = new QPushButton(QString::fromUtf16(editCaptions[i]));
        Toolbar1->addWidget(cmdDbMent[i]);
        connect(cmdDbMent[i], &QPushButton::clicked, this, [this, i] { editRecord(i); });
    }
    cmdExit = new QPushButton(u"閉じる"_qs);
    Toolbar1->addWidget(cmdExit);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    vaSpread1.setMaxCols(static_cast<int32_t>(std::size(kColumns)));
    for (int32_t c = 1; c <= vaSpread1.maxCols(); ++c) {
        const ColumnSpec &spec = kColumns[c - 1];
        vaSpread1.setCaption(c, QString::fromUtf16(spec.caption));
        if (spec.width > 0) vaSpread1.setColumnWidth(c, spec.width);
        grid::CellFormat format;
        format.type = spec.type;
        // The records change only through the editor; a locked button would not press, so 解説 stays open.
        format.locked = spec.type != grid::CellType::Button;
        if (spec.type == grid::CellType::Button) format.buttonCaption = u"解説"_qs;
        if (spec.maxLength > 0) format.maxLength = spec.maxLength;
        vaSpread1.setColumnFormat(c, format);
    }
    // 番号 holds the row ordinal the editor needs, so it stays in the model but is hidden from view.
    vaSpread1.setColumnHidden(Spr_FindCol(vaSpread1, u"番号"_qs), true);
    vaSpread1.setSelectionMode(grid::SelectionMode::SingleRow);
    gridView = new grid::GridView;
    gridView->setGrid(&vaSpread1);
    setCentralWidget(gridView);
    connect(gridView, &grid::GridView::buttonClicked, this, [this](int col, int row) { gridButtonClicked(col, row); });
    connect(gridView, &grid::GridView::headerClicked, this, [this](int col) { headerClicked(col); });
    // A new width can change how many lines a cell wraps to, so row heights are refitted, with
    // drawing off so the grid is not redrawn once per row.
    connect(gridView, &grid::GridView::columnWidthChanged, this, [this](int) {
        vaSpread1.setRedraw(false);
        Spr_FitRows(vaSpread1);
        vaSpread1.setRedraw(true);
    });

    // Only the starting entry number is taken; the search grid itself is not kept.
    currentNo_ = Spr_GetValue(searchGrid, Spr_FindCol(searchGrid, u"標準表記番号"_qs), searchGrid.currentRow());
    previousNo_ = currentNo_;
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &frmDicDetail::loadList);
    // The first read waits for the event loop, so it runs after the caller has placed and shown
    // the window.
    Timer1.start(100);
    resize(900, 320);
    fitColumnsToCaptions();
}

void frmDicDetail::fitColumnsToCaptions()
{
    const QHeaderView *header = gridView->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // The caption's width plus both header margins and 4 spare pixels is the least width at which
    // the caption is not cut.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    int total = 0;
    for (int32_t c = 1; c <= vaSpread1.maxCols(); ++c) {
        if (vaSpread1.isColumnHidden(c)) continue;
        widenColumn(c, metrics.horizontalAdvance(vaSpread1.caption(c)) + margin);
        total += gridView->columnPixels(vaSpread1.columnWidth(c));
    }
    const int frame = 2 * gridView->frameWidth() + gridView->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // The window only grows: to the shown columns plus the row header, the frame and a vertical
    // scroll bar, never below its current width.
    resize(qMax(width(), total + gridView->verticalHeader()->sizeHint().width() + frame), height());
}

void frmDicDetail::widenColumn(int32_t col, int pixels)
{
    double chars = vaSpread1.columnWidth(col);
    while (gridView->columnPixels(chars) < pixels) chars += 0.25;
    if (chars != vaSpread1.columnWidth(col)) vaSpread1.setColumnWidth(col, chars);
}

void frmDicDetail::placeOver(const QWidget &owner)
{
    const QRect over = owner.window()->frameGeometry();
    // The window manager's frame is not known before the window is shown: take the owner's.
    const QMargins decoration(
        owner.window()->geometry().left() - over.left(), owner.window()->geometry().top() - over.top(),
        over.right() - owner.window()->geometry().right(), over.bottom() - owner.window()->geometry().bottom());
    // Works on the outer frame: this window's client size grown by the owner's decoration, centred
    // on the owner's frame.
    QRect frame(QPoint(), size().grownBy(decoration));
    frame.moveCenter(over.center());
    if (const QScreen *screen = owner.screen()) {
        const QRect free = screen->availableGeometry();
        // The frame is first cut to the free area, then slid inside it: with free x from 0 to 1919
        // and a 1000-pixel frame at left 1500, the left edge moves to 920.
        frame.setSize(frame.size().boundedTo(free.size()));
        frame.moveLeft(std::clamp(frame.left(), free.left(), free.right() + 1 - frame.width()));
        frame.moveTop(std::clamp(frame.top(), free.top(), free.bottom() + 1 - frame.height()));
    }
    // resize takes the client size, while move takes the frame's top-left corner.
    resize(frame.size().shrunkBy(decoration));
    move(frame.topLeft());
}

// Members are destroyed before the QMainWindow base deletes its child view, so the view is
// detached here and does not hold vaSpread1 after it is gone.
frmDicDetail::~frmDicDetail() { gridView->setGrid(nullptr); }

void frmDicDetail::loadList()
{
    Timer1.stop();
    // The grid is emptied first, so a dictionary that fails to open leaves an empty list, not the
    // previous entry's rows.
    vaSpread1.setMaxRows(0);
    if (Btr_Open(dicPath_, pos_) != 0) {
        tell(services_.prompter, u"辞書DBを開けませんでした。"_qs, host::Icon::Error);
        return;
    }
    DicFields fields;
    int16_t length = 0;
    int16_t status = Btr_FindByNo(pos_, fields, length, currentNo_);
    // An entry number with no records, as after paging past the last entry, falls back to the
    // previous number; resetting currentNo_ makes later paging start from the entry actually
    // shown.
    if (status != DbioOk) {
        currentNo_ = previousNo_;
        status = Btr_FindByNo(pos_, fields, length, currentNo_);
    }
    const int32_t colNumber = Spr_FindCol(vaSpread1, u"番号"_qs);
    const int32_t colMidashi = Spr_FindCol(vaSpread1, u"見出し語"_qs);
    const int32_t colJE = Spr_FindCol(vaSpread1, u"日英"_qs);
    const int32_t colNo = Spr_FindCol(vaSpread1, u"標準表記番号"_qs);
    const int32_t colTyp = Spr_FindCol(vaSpread1, u"表記種別"_qs);
    const int32_t colHide = Spr_FindCol(vaSpread1, u"表示ﾌﾗｸﾞ"_qs);
    const int32_t colHinshi = Spr_FindCol(vaSpread1, u"品詞"_qs);
    const int32_t colTagFlg = Spr_FindCol(vaSpread1, u"書式ﾌﾗｸﾞ"_qs);
    const int32_t colTag = Spr_FindCol(vaSpread1, u"書式付き表記"_qs);
    // Rows are added while the status is DbioOk; the number written into 番号 is the record's
    // ordinal within its entry, in key order.
    while (status == DbioOk) {
        const int32_t row = vaSpread1.maxRows() + 1;
        vaSpread1.setMaxRows(row);
        // The record's JE code picks the language index, and with it which kind and part-of-speech
        // tables supply the labels.
        const int lang = Api_LangIndex(fields.JE);
        Spr_SetValue(vaSpread1, colNumber, row, QString::number(row));
        Spr_SetValue(vaSpread1, colMidashi, row, fields.Midashi);
        Spr_SetValue(vaSpread1, colJE, row, labelOf(shared_.gdicJE.get(), fields.JE));
        Spr_SetValue(vaSpread1, colNo, row, fields.No);
        Spr_SetValue(vaSpread1, colTyp, row, labelOf(shared_.gdicTyp[lang].get(), fields.Typ));
        Spr_SetValue(vaSpread1, colHide, row, labelOf(shared_.gdicHideFlg.get(), fields.HideFlg));
        Spr_SetValue(vaSpread1, colHinshi, row, labelOf(shared_.gdicHinshi[lang].get(), fields.Hinshi));
        Spr_SetValue(vaSpread1, colTagFlg, row, labelOf(shared_.gdicTagMidashiFlg.get(), fields.TagMidashiFlg));
        Spr_SetValue(vaSpread1, colTag, row, fields.TagMidashi);
        status = Btr_FindByNoNext(pos_, fields, length, currentNo_);
    }
    // The labels of the kind and the part of speech are read whole, however long the table's text.
    for (const int32_t col : {colTyp, colHinshi})
        widenColumn(col, static_cast<const QAbstractItemView *>(gridView)->sizeHintForColumn(col - 1));
    // A failed close is reported, but the rows already read stay in the grid.
    if (Btr_Close(pos_) != 0) tell(services_.prompter, u"辞書DBを閉じられませんでした。"_qs, host::Icon::Error);
}

void frmDicDetail::movePage(int index)
{
    previousNo_ = currentNo_;
    bool number = false;
    const qlonglong value = previousNo_.toLongLong(&number);
    // A number that is none stays as it is and is read again.
    if (number) currentNo_ = (u"0000000"_qs + QString::number(index == 0 ? value - 1 : value + 1)).right(7);
    Timer1.start(100);
}

void frmDicDetail::editRecord(int index)
{
    // With no rows there is no record for the editor to find.
    if (vaSpread1.maxRows() == 0) return;
    const int32_t first = vaSpread1.selBlockRow();
    // The first selected row is used when it is a real row, otherwise row 1; the editor reads the
    // list's current row, so setting it here picks the record it loads.
    const int32_t row = first >= 1 && first <= vaSpread1.maxRows() ? first : 1;
    vaSpread1.setCurrentRow(row);
    const QString mode = cmdDbMent[index]->text();
    // Delete refuses a row whose kind label equals the label of kind code 0 in the first kind
    // table; without that table the comparison is against an empty string.
    if (index == 2) {
        const QString standard = shared_.gdicTyp[0] ? shared_.gdicTyp[0]->label(u"0"_qs) : QString();
        if (Spr_GetValue(vaSpread1, Spr_FindCol(vaSpread1, u"表記種別"_qs), row) == standard) {
            tell(services_.prompter, u"標準表記を削除することができません。"_qs, host::Icon::Warning);
            return;
        }
    }
    {
        // The editor lives in this block, so its destructor closes its own dictionary position
        // before the list is read again.
        frmDicMent editor(services_, shared_, vaSpread1, this);
        editor.setMode(mode);
        editor.setDicPath(dicPath_);
        // A host-supplied modal runner is used when one is set, otherwise the dialog's own exec
        // loop.
        if (services_.showModal)
            services_.showModal(editor);
        else
            editor.exec();
    }
    // The list is read again whatever the editor's outcome, ｷｬﾝｾﾙ included.
    Timer1.start(100);
}

void frmDicDetail::gridButtonClicked(int32_t col, int32_t row)
{
    if (col != Spr_FindCol(vaSpread1, u"解説"_qs)) return;
    // The language key is looked up from the 日英 label shown in the row; without the JE table it is
    // empty.
    const QString je = shared_.gdicJE ? Api_KeyOfItem(*shared_.gdicJE,
                                                      Spr_GetValue(vaSpread1, Spr_FindCol(vaSpread1, u"日英"_qs), row))
                                      : QString();
    Api_ShowKaisetu(services_.launcher, services_.prompter, shared_.gstrResultExe, dicPath_,
                    Spr_GetText(vaSpread1, Spr_FindCol(vaSpread1, u"標準表記番号"_qs), row), je);
}

// The sort order comes from shared_.flipSortOrder(), state kept in AdminShared rather than in this
// window.
void frmDicDetail::headerClicked(int32_t col) { Spr_Sort1Key(vaSpread1, col, shared_.flipSortOrder()); }
