// frmAddExcelFile: the add-source dialog.

#include "tools/dictbuild/frmAddExcelFile.h"

#include "tools/dictbuild/addSources.h"
#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/frmCrtDic.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kSection = QStringLiteral("CRTDIC");
const QString kSourceFolderKey = QStringLiteral("SRC_FILEPATH");
const QString kSourceFilter = QStringLiteral("Microsoft Excelブック (*.xls)|*.xls|テキスト(タブﾞ区切り) (*.txt)|*.txt");
const QString kDicFilter = QStringLiteral("QV5辞書ファイル(*.qv5)|*.qv5");

// Drops at most the last four characters, so "book*.xls" gives "book*" and a name shorter than
// four characters gives an empty string instead of a negative count.
QString lessExtension(const QString &name) { return name.chopped(qMin<qsizetype>(4, name.size())); }

}  // namespace

// Builds two rows of label, path box and 変更 button, then a right-aligned row of 追加 and 閉じる. Each
// 変更 button passes its own index to the shared Command1_Click.
frmAddExcelFile::frmAddExcelFile(CrtDicServices &services, grid::GridModel &list, const QString &iniFile,
                                 QWidget *parent)
    : QDialog(parent), services_(services), list_(list), iniFile_(iniFile)
{
    setObjectName(QStringLiteral("frmAddExcelFile"));
    setWindowTitle(QStringLiteral("QV5辞書追加"));
    auto *layout = new QGridLayout(this);
    const QString captions[] = {QStringLiteral("Excel辞書名(.xls)："), QStringLiteral("QV5辞書名(.qv5)：")};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(captions[i], this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Command1[i] = new QPushButton(QStringLiteral("変更"), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // With no auto-default button the dialog has no default button, so Enter typed in a path
        // box presses none of them.
        Command1[i]->setAutoDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    txtSrcName = new QLineEdit(this);
    txtSrcName->setObjectName(QStringLiteral("txtSrcName"));
    txtDicName = new QLineEdit(this);
    txtDicName->setObjectName(QStringLiteral("txtDicName"));
    for (QLineEdit *box : {txtSrcName, txtDicName}) {
        box->setMinimumWidth(420);
        // The filter lets eventFilter refresh each box's tip from its current text.
        box->installEventFilter(this);
    }
    layout->addWidget(Label1[0], 0, 0);
    layout->addWidget(txtSrcName, 0, 1);
    layout->addWidget(Command1[0], 0, 2);
    layout->addWidget(Label1[1], 1, 0);
    layout->addWidget(txtDicName, 1, 1);
    layout->addWidget(Command1[1], 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdStart = new QPushButton(QStringLiteral("追加"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdExit = new QPushButton(QStringLiteral("閉じる"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton *button : {cmdStart, cmdExit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons, 2, 0, 1, 3);
    // Only the source box drives a proposal. Editing the dictionary box proposes nothing back.
    connect(txtSrcName, &QLineEdit::textChanged, this, &frmAddExcelFile::txtSrcName_Change);
    connect(cmdStart, &QPushButton::clicked, this, &frmAddExcelFile::cmdStart_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAddExcelFile::cmdExit_Click);
}

frmAddExcelFile::~frmAddExcelFile() = default;

bool frmAddExcelFile::eventFilter(QObject *watched, QEvent *event)
{
    // A long path can be read in full in the box's tip.
    if ((watched == txtSrcName || watched == txtDicName) &&
        (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // The event is not consumed, so the tip that now shows is the box's full text.
        box->setToolTip(box->text());
    }
    return QDialog::eventFilter(watched, event);
}

void frmAddExcelFile::txtSrcName_Change()
{
    const QString dictionary = DictionaryForSource(txtSrcName->text(), txtDicName->text());
    // An empty proposal leaves whatever the user already has in the dictionary box.
    if (!dictionary.isEmpty()) txtDicName->setText(dictionary);
}

void frmAddExcelFile::Command1_Click(int index)
{
    if (index == 0)
        browseSource();
    else
        browseDictionary();
}

void frmAddExcelFile::browseSource()
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Open;
    request.filter = kSourceFilter;
    // The open dialog starts in the folder stored by the last successful choice in the CRTDIC
    // section.
    request.folder = Api_GetIni(kSection, kSourceFolderKey, QString(), iniFile_);
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    // A cancelled or empty choice changes neither the box nor the stored folder.
    if (!chosen || chosen->isEmpty()) return;
    txtSrcName->setText(*chosen);
    Api_SaveIni(services_.prompter, kSection, kSourceFolderKey, Api_GetFolder(*chosen), iniFile_);
    // Runs the proposal explicitly, so it also happens when the chosen path equals the text
    // already in the box.
    txtSrcName_Change();
}

void frmAddExcelFile::browseDictionary()
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Save;
    request.filter = kDicFilter;
    // The save dialog starts from the dictionary name currently in the box.
    request.fileName = txtDicName->text();
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty()) return;
    txtDicName->setText(*chosen);
    // A pattern of sources gives the dictionaries the same pattern in the chosen folder.
    const QString pattern = FileNamePart(txtSrcName->text());
    if (pattern.contains(u'*') || pattern.contains(u'?'))
        txtDicName->setText(Api_GetFolder(*chosen) + lessExtension(pattern) + QStringLiteral(".qv5"));
}

void frmAddExcelFile::warn(const QString &text)
{
    services_.prompter.ask({text, QStringLiteral("メッセージ"), host::Icon::Warning, host::Buttons::Ok});
}

// Static, so the main window can show the same refusal for a command-line source without building
// a dialog.
host::Message frmAddExcelFile::sourceRefusal()
{
    return {QStringLiteral("正しいExcel辞書名を入力してください。"), QStringLiteral("メッセージ"), host::Icon::Warning,
            host::Buttons::Ok};
}

void frmAddExcelFile::cmdStart_Click()
{
    const QString source = txtSrcName->text();
    // Both boxes empty or all blanks is the only case that adds a row without checking any name.
    if (source.trimmed().isEmpty() && txtDicName->text().trimmed().isEmpty()) {
        // A blank row whose names the user types into the list.
        const int32_t row = list_.maxRows() + 1;
        list_.setMaxRows(row);
        Spr_SetValue(list_, Spr_FindCol(list_, buildlist::k重複ﾁｪｯｸ), row, buildlist::kUnprocessed);
        Spr_SetValue(list_, Spr_FindCol(list_, buildlist::k処理状況), row, buildlist::kUnprocessed);
        return;
    }
    // The source is checked before the dictionary. The first refusal is shown, and nothing is
    // appended.
    if (!CheckSrcName(source)) {
        services_.prompter.ask(sourceRefusal());
        return;
    }
    if (!CheckDicName(txtDicName->text())) {
        warn(QStringLiteral("正しいQV5辞書名を入力してください。"));
        return;
    }
    const QString folder = Api_GetFolder(source);
    const QString pattern = FileNamePart(source);
    const QString dicFolder = Api_GetFolder(txtDicName->text());
    // Set again by every 追加, so it reflects only the latest source.
    wildcardMode = IsSourcePattern(source);
    // In pattern mode the dictionary box is rewritten to the pattern's name in the dictionary's
    // folder, whatever file name was typed.
    if (wildcardMode) txtDicName->setText(dicFolder + lessExtension(pattern) + QStringLiteral(".qv5"));
    const QString dictionary = txtDicName->text();
    // One row for each name SourceFiles returns, joined to the source's folder. With a pattern,
    // "dic01.xls" gets its own dictionary "dic01.qv5" in the dictionary's folder. Otherwise every
    // row shares the typed dictionary.
    for (const QString &name : SourceFiles(source))
        BuildList_AppendSource(list_, folder + name,
                               wildcardMode ? dicFolder + lessExtension(name) + QStringLiteral(".qv5") : dictionary);
    // The dialog stays open after appending, so further sources can be added.
    Spr_FitRows(list_);
}

void frmAddExcelFile::cmdExit_Click() { close(); }
