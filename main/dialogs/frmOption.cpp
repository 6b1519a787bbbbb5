// frmOption: the options dialog's tabs and controls.

#include "main/dialogs/frmOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Twips of the dialog's design at 1440 to the inch, as pixels of a 96-dpi screen.
constexpr int px(int twips) { return twips / 15; }

// Builds a combo whose edit text may hold any value, listed or not. NoInsert keeps typed text out
// of the item list, so the list stays exactly what items gave.
QComboBox *editableCombo(QWidget *parent, const QString &objectName, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is stored as typed: no completion may turn it into a list entry.
    combo->setCompleter(nullptr);
    combo->addItems(items);
    return combo;
}

QRadioButton *radio(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

// Builds a path box. A read-only box takes the window's background and disabled text colour so it
// looks inert, while its text can still be selected.
QLineEdit *folderBox(QWidget *parent, const QString &objectName, bool readOnly)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    // Wide enough for a data folder under the home folder (about 45 characters); the design's width
    // held a drive letter and a short folder.
    box->setMinimumWidth(std::max(px(2775), box->fontMetrics().averageCharWidth() * 48));
    if (readOnly) {
        box->setReadOnly(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        palette.setColor(QPalette::Text, palette.color(QPalette::Disabled, QPalette::Text));
        box->setPalette(palette);
    }
    // The box is narrower than most folders: its tooltip shows the whole of what it holds.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) { box->setToolTip(text); });
    return box;
}

}  // namespace

// Only 1 and 12000 have labels of their own. Any other size, 6000 included, reads 細かく分割, so even a
// value the dialog never writes still gets a label.
QString Op_SplitLabel(int16_t gintDevStrLen)
{
    if (gintDevStrLen == 1) return u"分割しない"_qs;
    return gintDevStrLen == 12000 ? u"大きく分割"_qs : u"細かく分割"_qs;
}

// The tabs are built in order so that tab i-1 carries reset button i. Loading comes last because
// Form_Load needs every control to exist.
frmOption::frmOption(MainConfig &config, host::FileDialog &fileDialog, OptionsObserver *observer, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      config_(config), fileDialog_(fileDialog), observer_(observer)
{
    setObjectName(u"frmOption"_qs);
    setWindowTitle(u"ｵﾌﾟｼｮﾝ設定"_qs);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_qs);
    SSTab1->setMinimumSize(px(5655), px(5535));
    buildEnvironmentTab();
    buildCheckTab();
    buildYakugoTab();
    buildAttributeTab();
    SSTab1->setCurrentIndex(0);

    cmdInitOpt[0] = new QPushButton(u"全てページを初期値に戻す"_qs, this);
    cmdInitOpt[0]->setObjectName(u"cmdInitOpt_0"_qs);
    connect(cmdInitOpt[0], &QPushButton::clicked, this, [this] { cmdInitOpt_Click(0); });
    cmdOk = new QPushButton(u"OK"_qs, this);
    cmdOk->setObjectName(u"cmdOk"_qs);
    // As the default button, OK is also pressed by Enter in a path box or an editable combo.
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_qs, this);
    cmdCancel->setObjectName(u"cmdCancel"_qs);
    connect(cmdOk, &QPushButton::clicked, this, &frmOption::cmdOk_Click);
    // Cancel only rejects: no control value reaches MainConfig before OK, so there is nothing to
    // undo.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdInitOpt[0]);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it. The
    // size follows changes such as QV5_BUNKATU being hidden on load.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Form_Load replaces the starting choices the build steps checked. A stored value that matches
    // no option leaves that starting choice in place.
    Form_Load();
}

frmOption::~frmOption() = default;

// Puts reset button index at the bottom of a tab, below a stretch. The tab must already have a
// QVBoxLayout, as each build step gives it, because the layout is cast without a check.
QPushButton *frmOption::addResetButton(QWidget *tab, int index)
{
    cmdInitOpt[index] = new QPushButton(u"このページを初期値に戻す"_qs, tab);
    cmdInitOpt[index]->setObjectName(u"cmdInitOpt_%1"_qs.arg(index));
    connect(cmdInitOpt[index], &QPushButton::clicked, this, [this, index] { cmdInitOpt_Click(index); });
    auto *row = new QHBoxLayout;
    row->addWidget(cmdInitOpt[index]);
    row->addStretch();
    auto *tabLayout = static_cast<QVBoxLayout *>(tab->layout());
    tabLayout->addStretch();
    tabLayout->addLayout(row);
    return cmdInitOpt[index];
}

// The four folder boxes fill rows 0 to 3. Only the two editable ones, rows 1 and 2, get a ...
// picker in column 2, so a picker's row is its index plus one.
void frmOption::buildEnvironmentTab()
{
    auto *tab = new QWidget;
    auto *tabLayout = new QVBoxLayout(tab);

    QV5_SHELL_DICTADMIN = new QGroupBox(u"　全般　"_qs, tab);
    QV5_SHELL_DICTADMIN->setObjectName(u"QV5_SHELL_DICTADMIN"_qs);
    auto *rows = new QGridLayout(QV5_SHELL_DICTADMIN);
    // The work and temporary folders are read-only: loading writes them, and OK never stores them.
    txtINSTPATH = folderBox(QV5_SHELL_DICTADMIN, u"txtINSTPATH"_qs, true);
    txtKD4DICPATH = folderBox(QV5_SHELL_DICTADMIN, u"txtKD4DICPATH"_qs, false);
    txtKD4IMGPATH = folderBox(QV5_SHELL_DICTADMIN, u"txtKD4IMGPATH"_qs, false);
    txtTMPPATH = folderBox(QV5_SHELL_DICTADMIN, u"txtTMPPATH"_qs, true);
    const QString captions[4] = {u"作業フォルダ："_qs, u"QV5辞書格納場所："_qs, u"画像格納場所："_qs,
                                 u"一時フォルダ："_qs};
    QLineEdit *const boxes[4] = {txtINSTPATH, txtKD4DICPATH, txtKD4IMGPATH, txtTMPPATH};
    for (int i = 0; i < 4; ++i) {
        rows->addWidget(new QLabel(captions[i], QV5_SHELL_DICTADMIN), i, 0);
        rows->addWidget(boxes[i], i, 1);
    }
    for (int index = 0; index < 2; ++index) {
        cmdChangePath[index] = new QPushButton(u"..."_qs, QV5_SHELL_DICTADMIN);
        cmdChangePath[index]->setObjectName(u"cmdChangePath_%1"_qs.arg(index));
        cmdChangePath[index]->setFixedWidth(cmdChangePath[index]->fontMetrics().horizontalAdvance(u"...."_qs) + 8);
        connect(cmdChangePath[index], &QPushButton::clicked, this, [this, index] { cmdChangePath_Click(index); });
        rows->addWidget(cmdChangePath[index], index + 1, 2);
    }
    tabLayout->addWidget(QV5_SHELL_DICTADMIN);

    QV5_BUNKATU = new QGroupBox(u"分割処理オプション"_qs, tab);
    QV5_BUNKATU->setObjectName(u"QV5_BUNKATU"_qs);
    auto *splits = new QVBoxLayout(QV5_BUNKATU);
    const QString splitCaptions[3] = {u"細かく分割（日本語換算約3000文字ごと）"_qs,
                                      u"大きく分割（日本語換算約6000文字ごと）"_qs, u"分割しない"_qs};
    for (int i = 0; i < 3; ++i) {
        Op_Bunkatu[i] = radio(QV5_BUNKATU, u"Op_Bunkatu_%1"_qs.arg(i), splitCaptions[i]);
        splits->addWidget(Op_Bunkatu[i]);
    }
    // 分割しない is only the starting state. Form_Load replaces it when DEVSTRLEN is 1, 6000 or 12000.
    Op_Bunkatu[2]->setChecked(true);
    tabLayout->addWidget(QV5_BUNKATU);

    addResetButton(tab, 1);
    SSTab1->addTab(tab, u"環境設定"_qs);
}

// Each radio pair sits in its own group box, which keeps the pairs independent of one another.
// Index 0 of each pair is what loading and OK treat as 日本語, 半角 and Ａ方式.
void frmOption::buildCheckTab()
{
    auto *tab = new QWidget;
    auto *tabLayout = new QVBoxLayout(tab);

    auto *fmJE = new QGroupBox(u"　文書種別"_qs, tab);
    fmJE->setObjectName(u"fmJE"_qs);
    auto *je = new QHBoxLayout(fmJE);
    optJe[0] = radio(fmJE, u"optJe_0"_qs, u"日本語"_qs);
    optJe[1] = radio(fmJE, u"optJe_1"_qs, u"英語"_qs);
    je->addWidget(optJe[0]);
    je->addWidget(optJe[1]);
    optJe[0]->setChecked(true);
    tabLayout->addWidget(fmJE);

    auto *fmJ = new QGroupBox(u"　日本語処理モード　"_qs, tab);
    fmJ->setObjectName(u"fmJ"_qs);
    auto *zenHan = new QHBoxLayout(fmJ);
    optZenHan[0] = radio(fmJ, u"optZenHan_0"_qs, u"半角"_qs);
    optZenHan[1] = radio(fmJ, u"optZenHan_1"_qs, u"全角"_qs);
    zenHan->addWidget(optZenHan[0]);
    zenHan->addWidget(optZenHan[1]);
    optZenHan[0]->setChecked(true);
    tabLayout->addWidget(fmJ);

    auto *fmE = new QGroupBox(u"　英語処理モード　"_qs, tab);
    fmE->setObjectName(u"fmE"_qs);
    auto *modes = new QGridLayout(fmE);
    optHitModeE[0] = radio(fmE, u"optHitModeE_0"_qs, u"Ａ方式　　（英文法重視）"_qs);
    optHitModeE[1] = radio(fmE, u"optHitModeE_1"_qs, u"Ｂ方式　　（日文法重視）"_qs);
    chkHitModeEBJ = new QCheckBox(u"用語の切り目を無視する"_qs, fmE);
    chkHitModeEBJ->setObjectName(u"chkHitModeEBJ"_qs);
    modes->addWidget(optHitModeE[0], 0, 0);
    modes->addWidget(optHitModeE[1], 1, 0);
    modes->addWidget(chkHitModeEBJ, 1, 1);
    optHitModeE[0]->setChecked(true);
    // The box starts checked, but it is enabled only in Ｂ方式; Form_Load sets both states from the
    // configuration.
    chkHitModeEBJ->setChecked(true);
    // Only a click updates the box's enabled state. setChecked from loading or a reset emits no
    // clicked, so those paths enable or disable the box themselves.
    for (int index = 0; index < 2; ++index)
        connect(optHitModeE[index], &QRadioButton::clicked, this, [this, index] { optHitModeE_Click(index); });
    tabLayout->addWidget(fmE);

    addResetButton(tab, 2);
    SSTab1->addTab(tab, u"用語確認"_qs);
}

void frmOption::buildYakugoTab()
{
    auto *tab = new QWidget;
    auto *tabLayout = new QVBoxLayout(tab);
    auto *fmYakugo = new QGroupBox(u"　訳語付与方式　"_qs, tab);
    fmYakugo->setObjectName(u"fmYakugo"_qs);
    auto *modes = new QVBoxLayout(fmYakugo);
    // The captions are the values of YAKUGOFLG.
    const QString captions[4] = {u"訳語非表示"_qs, u"段落表示"_qs, u"文中表示"_qs, u"置換表示"_qs};
    // Loading and OK match an option by its caption, so changing a caption changes which stored
    // value it reads and writes.
    for (int i = 0; i < 4; ++i) {
        optYakuGoFlg[i] = radio(fmYakugo, u"optYakuGoFlg_%1"_qs.arg(i), captions[i]);
        modes->addWidget(optYakuGoFlg[i]);
    }
    // 段落表示 is the starting choice and the one every reset of this tab restores.
    optYakuGoFlg[1]->setChecked(true);
    tabLayout->addWidget(fmYakugo);
    addResetButton(tab, 3);
    SSTab1->addTab(tab, u"訳語付与"_qs);
}

// Combo1 and Combo2 start empty. Form_Load fills them from the configuration's colour and
// underline tables.
void frmOption::buildAttributeTab()
{
    auto *tab = new QWidget;
    auto *tabLayout = new QVBoxLayout(tab);

    auto *fmFont0 = new QGroupBox(u"　全般　"_qs, tab);
    fmFont0->setObjectName(u"fmFont0"_qs);
    auto *general = new QVBoxLayout(fmFont0);
    Check1 = new QCheckBox(u"太字・斜体・上付き・下付き文字属性有効"_qs, fmFont0);
    Check1->setObjectName(u"Check1"_qs);
    Check1->setChecked(true);
    general->addWidget(Check1);
    tabLayout->addWidget(fmFont0);

    auto *fmFont1 = new QGroupBox(u"　用語統一／訳語付与　"_qs, tab);
    fmFont1->setObjectName(u"fmFont1"_qs);
    auto *font = new QHBoxLayout(fmFont1);
    cmbFont = editableCombo(
        fmFont1, u"cmbFont"_qs,
        {u"ＭＳ Ｐゴシック"_qs, u"ＭＳ Ｐ明朝"_qs, u"MS UI Gothic"_qs, u"ＭＳ ゴシック"_qs, u"ＭＳ 明朝"_qs});
    // An editable combo shows any text it is given: 10.5 is not in the list and appears only as
    // edit text.
    cmbFont->setEditText(u"ＭＳ 明朝"_qs);
    cmbFontSize = editableCombo(fmFont1, u"cmbFontSize"_qs,
                                {u"9"_qs, u"10"_qs, u"11"_qs, u"12"_qs, u"14"_qs, u"16"_qs, u"18"_qs, u"20"_qs,
                                 u"22"_qs, u"24"_qs, u"26"_qs, u"28"_qs, u"36"_qs, u"48"_qs, u"72"_qs});
    cmbFontSize->setEditText(u"10.5"_qs);
    // The width of six digits plus room for the drop-down, so a size such as 10.5 shows in full.
    cmbFontSize->setMinimumWidth(cmbFontSize->fontMetrics().horizontalAdvance(u"000000"_qs) + 32);
    font->addWidget(new QLabel(u"フォント："_qs, fmFont1));
    font->addWidget(cmbFont, 1);
    font->addWidget(new QLabel(u"サイズ："_qs, fmFont1));
    font->addWidget(cmbFontSize);
    tabLayout->addWidget(fmFont1);

    auto *fmFont2 = new QGroupBox(u"　用語確認／用語統一　"_qs, tab);
    fmFont2->setObjectName(u"fmFont2"_qs);
    auto *styles = new QGridLayout(fmFont2);
    styles->addWidget(new QLabel(u"見出し語"_qs, fmFont2), 0, 0);
    styles->addWidget(new QLabel(u"色"_qs, fmFont2), 0, 1);
    styles->addWidget(new QLabel(u"下線"_qs, fmFont2), 0, 2);
    const QString rows[5] = {u"標準表記と完全一致"_qs, u"標準表記と不完全一致"_qs, u"異表記と完全一致"_qs,
                             u"異表記と不完全一致"_qs, u"用語統一後"_qs};
    // Row i+1 holds the colour and underline for hit class i when i is 0 to 3, and for unified
    // text when i is 4; loading and OK use the same indices.
    for (int i = 0; i < 5; ++i) {
        styles->addWidget(new QLabel(rows[i], fmFont2), i + 1, 0);
        Combo1[i] = editableCombo(fmFont2, u"Combo1_%1"_qs.arg(i), {});
        Combo2[i] = editableCombo(fmFont2, u"Combo2_%1"_qs.arg(i), {});
        styles->addWidget(Combo1[i], i + 1, 1);
        styles->addWidget(Combo2[i], i + 1, 2);
    }
    // The underline of unified text is kept as loaded: it can be neither seen nor changed here.
    Combo2[4]->setVisible(false);
    tabLayout->addWidget(fmFont2);

    addResetButton(tab, 4);
    SSTab1->addTab(tab, u"文字列の属性"_qs);
}
