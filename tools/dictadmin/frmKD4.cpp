/*
 * Specializes the shared search window for the technical glossary: its four columns, its title, a
 * picker starting in the glossary folder, and a red 検索中 label that is shown from searchStarted
 * until searchEnded.
 */
#include "tools/dictadmin/frmKD4.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QList<SearchColumnSpec> kd4Columns()
{
    return {{u"見出し語"_qs, 26.5},
            {u"規格番号-用語番号"_qs, 23},
            {u"解説"_qs, 7, true},
            {u"標準表記番号"_qs, 0, false, true}};
}

}  // namespace

frmKD4::frmKD4(AdminServices &services, const QString &instDir)
    : SearchWindow(services, instDir, sortOrder_, kd4Columns(), u"部門選択"_qs, u"KD4_index.html"_qs)
{
    setWindowTitle(glossaryTitle() + u"(第5版)対応CD-ROM辞書引き"_qs);
    lblKensaku = new QLabel(u"[検索中...]"_qs);
    lblKensaku->setStyleSheet(u"color: #ff0000;"_qs);
    lblKensaku->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The label goes first in Picture1's layout, which has to be a QHBoxLayout for this cast to
    // hold.
    static_cast<QHBoxLayout *>(Picture1->layout())->insertWidget(0, lblKensaku);
    lblKensaku->hide();
}

QString frmKD4::glossaryTitle() { return u"技術用語集"_qs; }

void frmKD4::gridButtonClicked(int32_t col, int32_t row)
{
    if (col != Spr_FindCol(vaSpread1, u"解説"_qs)) return;
    // Uses the dictionary named in txtDicName, the row's 標準表記番号 and the window's language flag.
    Api_ShowKaisetu(services_.launcher, services_.prompter, gstrResultExe, txtDicName->text(),
                    Spr_GetText(vaSpread1, Spr_FindCol(vaSpread1, u"標準表記番号"_qs), row), LangFlag());
}

QString frmKD4::pickerStart() { return glossaryFolder(); }

void frmKD4::searchStarted()
{
    lblKensaku->show();
    // The label is drawn once before the dictionary opens; the search then runs to its end.
    if (services_.processEvents) services_.processEvents();
}

void frmKD4::searchEnded() { lblKensaku->hide(); }
