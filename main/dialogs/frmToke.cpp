// frmToke: the term-check statistics window.

#include "main/dialogs/frmToke.h"

#include "main/config/config.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// An absent figure shows as an empty label, not as 0.
QString figureText(const std::optional<int64_t> &figure) { return figure ? QString::number(*figure) : QString(); }

}  // namespace

// Label1[0] and [1] are the name captions TokeFrame made. The six counter rows use Label1[2] to
// [7] and Label2[0] to [5], so a counter's Label1 index is its Label2 index plus 2.
frmToke::frmToke(const MainConfig &config, const TermCheckStats &stats, host::Prompter &prompter, QWidget *parent)
    : TokeFrame(prompter, parent), config_(config)
{
    setObjectName(u"frmToke"_qs);
    setWindowTitle(u"用語確認統計表示"_qs);
    Label1[0] = nameCaption_[0];
    Label1[1] = nameCaption_[1];
    const QString captions[6] = {u"総文字数："_qs,
                                 u"専門用語数："_qs,
                                 u"標準表記と完全一致用語数："_qs,
                                 u"標準表記と不完全一致用語数："_qs,
                                 u"異表記と完全一致用語数："_qs,
                                 u"異表記と不完全一致用語数："_qs};
    for (int i = 0; i < 6; ++i) {
        addCounterRow(Label1[i + 2], Label2[i], captions[i]);
        Label1[i + 2]->setObjectName(u"Label1_%1"_qs.arg(i + 2));
        Label2[i]->setObjectName(u"Label2_%1"_qs.arg(i));
    }
    Form_Load(stats);
}

void frmToke::Form_Load(const TermCheckStats &stats)
{
    Text1[0]->setPlainText(stats.gstrDocFile);
    Text1[1]->setPlainText(config_.gstrDicName());
    // A Word document is never split, so only the text window shows the split sums.
    const bool splitText = config_.gstrDocFlg() == u"表がない" && config_.gblnBunkatu();
    const TermCheckFigures &figures = splitText ? stats.split : stats.run;
    // The order is characters, hits, then classes 0 to 3; it must match the captions above and the
    // order printValues sends.
    const std::optional<int64_t> values[6] = {figures.chars, figures.hits, figures.iro0,
                                              figures.iro1,  figures.iro2, figures.iro3};
    for (int i = 0; i < 6; ++i) Label2[i]->setText(figureText(values[i]));
}

// The print layout depends only on gstrJE.
QString frmToke::printTemplate() const { return toke::termCheckTemplate(config_.gstrJE()); }

// Values in print order: the use-mode text, the document, the dictionary, then the six figures as
// shown, so an absent figure prints empty.
QStringList frmToke::printValues() const
{
    QStringList values{toke::useModeText(config_.gstrJE(), config_.gstrZenHan(), config_.gstrHitModeE()),
                       Text1[0]->toPlainText(), Text1[1]->toPlainText()};
    for (const QLabel *figure : Label2) values << figure->text();
    return values;
}
