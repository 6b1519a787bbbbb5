#pragma once
// frmToke, "用語確認統計表示": the figures of the last term check of the open document (a translated-word
// run counts its hits the same way): characters scanned, terms found and their split over the four
// colour classes. It computes nothing; the document window hands over what its runs left behind, and
// the window shows the split sums when the text window splits (gstrDocFlg "表がない" and gblnBunkatu),
// else the counters of the last run. 印刷 prints one page with the figures in its header.
//
// How a document window opens it (modal, from 統計表示(&S) → 用語確認統計表示(&I)...):
//   TermCheckStats stats{gstrDocFile, {glngTextChars, glngHitCount, glngIroCount0, ..., glngIroCount3},
//                        {gvarSumChars, gvarSumHits, gvarSumIro0, gvarSumIro1, gvarSumIro2, glngSumIro3}};
//   frmToke form(config, stats, prompter, this);
//   form.exec();
// A sum that has no value yet (before the first split term check) is left empty and shows as nothing.

#include "main/dialogs/tokeframe.h"

#include <QString>

#include <cstdint>
#include <optional>

class MainConfig;

// Ａ to Ｆ: characters scanned, hits, hits of IrowakeId 0, 1, 2 and 3.
struct TermCheckFigures {
    std::optional<int64_t> chars, hits, iro0, iro1, iro2, iro3;
};

struct TermCheckStats {
    QString gstrDocFile;     // full path of the open document
    TermCheckFigures run;    // glngTextChars, glngHitCount, glngIroCount0 to glngIroCount3
    TermCheckFigures split;  // gvarSumChars, gvarSumHits, gvarSumIro0 to gvarSumIro2, glngSumIro3
};

class frmToke final : public TokeFrame {
    Q_OBJECT
public:
    // config and prompter must outlive the window; the figures are copied at once (the window is
    // filled when it is made and never refreshed).
    frmToke(const MainConfig &config, const TermCheckStats &stats, host::Prompter &prompter, QWidget *parent = nullptr);

    // Label1(0) to Label1(7): the captions; Label2(0) to Label2(5): Ａ to Ｆ.
    QLabel *Label1[8] = {};
    QLabel *Label2[6] = {};

protected:
    QString printTemplate() const override;
    QStringList printValues() const override;

private:
    void Form_Load(const TermCheckStats &stats);

    const MainConfig &config_;
};
