/*
 * Builds the search window that DictAdmin and kd4 share: menus, a toolbar, a grid made from the
 * column specs of the subclass, and a bottom strip holding the dictionary in use. The dictionary
 * path and the figure folder are read from the configuration when the window opens and written
 * back by the pickers. search() hands the grid and the columns it finds by caption to Search_Run,
 * disabling the window while the run lasts. A header click flips the sort order held by reference,
 * and a double-click on a strip field opens its picker through the event filter. Grid buttons are
 * forwarded to the subclass's gridButtonClicked.
 */
#include "tools/dictadmin/searchWindow.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridview.h"
#include "platform/host/file_dialog.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

namespace {

// The configuration section and keys under which the pickers store the dictionary file and the
// figure folder; the constructor reads both back to fill the strip.
const QString kSection = QStringLiteral("DICMENTTOOL");
const QString kDicKey = QStringLiteral("DIC_FILENAME");
const QString kImgKey = QStringLiteral("IMG_FILEPATH");

}  // namespace

SearchWindow::SearchWindow(AdminServices &services, const QString &instDir, int16_t &sortOrder,
                           const QList<SearchColumnSpec> &columns, const QString &selDicCaption,
                           const QString &helpPage)
    : gintSortOrder(sortOrder), services_(services)
{
    // Same rule as AdminShared::setInstDir: "C:/QV5" becomes "C:/QV5/", so the paths built below
    // never lack a separator.
    gstrInstDir = instDir.endsWith(u'/') ? instDir : instDir + u'/';
    gstrResultExe = gstrInstDir + u"Kd4Result.exe"_qs;

    mnuFile = menuBar()->addMenu(u"ﾌｧｲﾙ(&F)"_qs);
    mnuExit = mnuFile->addAction(u"閉じる(&X)"_qs, this, &QWidget::close);
    mnuOption = menuBar()->addMenu(u"ｵﾌﾟｼｮﾝ(&O)"_qs);
    mnuSelDic = mnuOption->addAction(u"辞書選択(&D)..."_qs, this, &SearchWindow::pickDictionary);
    mnuSelImg = mnuOption->addAction(u"図表格納場所(&I)..."_qs, this, &SearchWindow::pickFigureFolder);
    // The Option menu exists but is hidden; the dictionary picker is still reached through the
    // toolbar button and by double-clicking the dictionary name.
    mnuOption->menuAction()->setVisible(false);
    mnuHelpM = menuBar()->addMenu(u"ﾍﾙﾌﾟ(&H)"_qs);
    // The page is opened from the help folder under the program folder, for example gstrInstDir +
    // "help/dictadmin.html" in DictAdmin.
    mnuHelp = mnuHelpM->addAction(u"ﾍﾙﾌﾟ(&H)"_qs, this, [this, helpPage] {
        Api_ShowDocument(services_.launcher, services_.prompter, gstrInstDir + u"help/"_qs + helpPage);
    });
    mnuHelpM->addSeparator();
    mnuAbout = mnuHelpM->addAction(u"ﾊﾞｰｼﾞｮﾝ情報(&A)"_qs, this,
                                   [this] { Api_RunAbout(services_.launcher, services_.prompter, gstrInstDir); });

    Toolbar1 = addToolBar(u"Toolbar1"_qs);
    Toolbar1->setMovable(false);
    cmdSelDic = new QPushButton(selDicCaption);
    cmdSeek = new QPushButton(u"検索"_qs);
    txtFindStr = new QLineEdit;
    txtFindStr->setMaxLength(200);
    txtFindStr->setMinimumWidth(240);
    Option1[0] = new QRadioButton(u"日本語"_qs);
    Option1[1] = new QRadioButton(u"英語"_qs);
    Option1[0]->setChecked(true);
    for (QWidget *w :
         {static_cast<QWidget *>(cmdSelDic), static_cast<QWidget *>(cmdSeek), static_cast<QWidget *>(txtFindStr),
          static_cast<QWidget *>(Option1[0]), static_cast<QWidget *>(Option1[1])})
        Toolbar1->addWidget(w);
    connect(cmdSelDic, &QPushButton::clicked, this, &SearchWindow::pickDictionary);
    connect(cmdSeek, &QPushButton::clicked, this, [this] { search(); });

    // Grid columns are numbered from 1, so column c takes spec c - 1.
    vaSpread1.setMaxCols(static_cast<int32_t>(columns.size()));
    for (int32_t c = 1; c <= columns.size(); ++c) {
        const SearchColumnSpec &spec = columns[c - 1];
        vaSpread1.setCaption(c, spec.caption);
        vaSpread1.setColumnWidth(c, spec.width);
        grid::CellFormat format;
        // The rows are read, never typed over; a locked button would not press, so buttons stay open.
        format.locked = !spec.button;
        if (spec.button) {
            format.type = grid::CellType::Button;
            format.buttonCaption = spec.caption;
        } else {
            format.type = grid::CellType::Static;
        }
        vaSpread1.setColumnFormat(c, format);
        // A hidden column still holds its values; 標準表記番号 is hidden but is read when a row's
        // buttons are pressed.
        vaSpread1.setColumnHidden(c, spec.hidden);
    }
    vaSpread1.setSelectionMode(grid::SelectionMode::SingleRow);
    // The grid stays empty until the first search fills it.
    vaSpread1.setMaxRows(0);
    gridView = new grid::GridView;
    gridView->setGrid(&vaSpread1);
    setCentralWidget(gridView);
    // The lambdas call the virtual methods, so the subclass's override handles each button press.
    connect(gridView, &grid::GridView::buttonClicked, this, [this](int col, int row) { gridButtonClicked(col, row); });
    connect(gridView, &grid::GridView::headerClicked, this, [this](int col) { headerClicked(col); });

    Picture1 = new QWidget;
    auto *strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(4, 2, 4, 2);
    Label1 = new QLabel(u"使用中辞書名："_qs);
    txtDicName = new QLineEdit;
    Label2 = new QLabel(u"図表格納場所："_qs);
    txtSelImg = new QLineEdit;
    Label2->hide();
    txtSelImg->hide();
    strip->addWidget(Label1);
    strip->addWidget(txtDicName, 1);
    strip->addWidget(Label2);
    strip->addWidget(txtSelImg, 1);
    // Both fields are watched for double-clicks in eventFilter, and the tooltip repeats the text
    // so a long path can be read in full.
    for (QLineEdit *field : {txtDicName, txtSelImg}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, field, [field](const QString &text) { field->setToolTip(text); });
    }
    auto *bottom = new QToolBar(u"Picture1"_qs);
    bottom->setMovable(false);
    bottom->addWidget(Picture1);
    addToolBar(Qt::BottomToolBarArea, bottom);

    // The last choices come back from the configuration; when nothing is stored, the fields stay
    // empty.
    txtDicName->setText(Api_GetIni(kSection, kDicKey, QString(), services_.iniFile));
    txtSelImg->setText(Api_GetIni(kSection, kImgKey, QString(), services_.iniFile));
    resize(720, 480);
}

// The grid model is a member and is destroyed before the QMainWindow base deletes the child view,
// so the view is detached from it first.
SearchWindow::~SearchWindow() { gridView->setGrid(nullptr); }

QString SearchWindow::LangFlag() const { return Option1[0]->isChecked() ? u"0"_qs : u"1"_qs; }

SearchColumns SearchWindow::columns()
{
    SearchColumns c;
    // Spr_FindCol gives 0 for a caption the grid lacks, which the fallback below relies on.
    c.midashi = Spr_FindCol(vaSpread1, u"見出し語"_qs);
    c.no = Spr_FindCol(vaSpread1, u"標準表記番号"_qs);
    // The third text column: 分野・出典, or kd4's 規格番号-用語番号.
    c.bunya = Spr_FindCol(vaSpread1, u"分野・出典"_qs);
    if (c.bunya == 0) c.bunya = Spr_FindCol(vaSpread1, u"規格番号-用語番号"_qs);
    return c;
}

SearchEnd SearchWindow::search()
{
    // Search_Run receives a copy of the text, and the box is set back from that copy afterwards,
    // so it shows whatever text the run finished with.
    QString text = txtFindStr->text();
    bool started = false;
    // Nothing but the search runs until it has ended: the window takes no input meanwhile.
    const SearchEnd end =
        Search_Run(services_.prompter, vaSpread1, columns(), txtDicName->text(), text, LangFlag(), [this, &started] {
            started = true;
            setEnabled(false);
            searchStarted();
        });
    txtFindStr->setText(text);
    // Re-enabling and searchEnded follow only a run that actually started, so each searchEnded is
    // paired with one searchStarted.
    if (started) {
        setEnabled(true);
        searchEnded();
    }
    return end;
}

QString SearchWindow::pickerStart()
{
    // With a dictionary stored, the picker opens on it; otherwise it opens on the glossary folder.
    const QString stored = Api_GetIni(kSection, kDicKey, QString(), services_.iniFile);
    return stored.isEmpty() ? glossaryFolder() : stored;
}

QString SearchWindow::glossaryFolder()
{
    const QString folder = Api_GetIni(u"PATH"_qs, u"KD4DICPATH"_qs, QString(), services_.iniFile);
    // Without a folder the picker would open wherever the program happened to start.
    return folder.isEmpty() ? QDir(Api_DataFolder(services_.iniFile)).filePath(u"DIC"_qs) : folder;
}

void SearchWindow::pickDictionary()
{
    host::FileRequest request;
    request.filter = u"QV5辞書ファイル(*.qv5)|*.qv5"_qs;
    const QString start = pickerStart();
    // A stored dictionary path opens the picker in its folder with the file chosen.
    if (QFileInfo(start).isFile()) {
        request.folder = QFileInfo(start).absolutePath();
        request.fileName = QFileInfo(start).fileName();
    } else {
        request.folder = start;
    }
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    // A cancelled picker returns nothing and leaves the configuration and the field unchanged.
    if (!chosen) return;
    // The absolute path is what is stored and shown, so the next picker can open on it directly.
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    Api_SaveIni(services_.prompter, kSection, kDicKey, path, services_.iniFile);
    txtDicName->setText(path);
}

void SearchWindow::pickFigureFolder()
{
    host::FileRequest request;
    request.filter = u"画像ファイル(*.gif)|*.gif"_qs;
    request.folder = Api_GetIni(kSection, kImgKey, QString(), services_.iniFile);
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    if (!chosen) return;
    // A figure file is picked only to name its folder; the folder is what gets stored.
    const QString folder = Api_GetFolder(QFileInfo(*chosen).absoluteFilePath());
    Api_SaveIni(services_.prompter, kSection, kImgKey, folder, services_.iniFile);
    txtSelImg->setText(folder);
}

void SearchWindow::headerClicked(int32_t col)
{
    // Same rule as AdminShared::flipSortOrder, applied to the reference shared with the entry
    // list, so clicks in either window alternate one order.
    const int16_t order = gintSortOrder == 1 ? 2 : 1;
    gintSortOrder = order;
    const int32_t midashi = Spr_FindCol(vaSpread1, u"見出し語"_qs);
    // Any column other than 見出し語, including the button columns, sorts by the hidden entry number.
    Spr_Sort1Key(vaSpread1, col == midashi ? midashi : Spr_FindCol(vaSpread1, u"標準表記番号"_qs), order);
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == txtDicName)
            pickDictionary();
        else if (watched == txtSelImg)
            pickFigureFolder();
    }
    // The double-click is not consumed; the base filter still receives it.
    return QMainWindow::eventFilter(watched, event);
}
