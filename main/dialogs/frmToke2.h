#pragma once
// frmToke2, "翻訳支援統計表示": how far the translated words of the open document have been reviewed. It
// counts the occurrence list row by row by the text of its column 訳語確認: "採用済" adopted, "未確認"
// unconfirmed, anything else (the empty text of a term check included) not adopted. For a document the
// text window splits it counts every part's saved occurrence list and adds the counts up. 印刷 prints
// one page with the counts in its header.
//
// How a document window opens it (modal, from 統計表示(&S) → 翻訳支援統計表示(&Y)...): the window
// implements YakugoListSource and passes itself:
//   frmToke2 form(config, gstrDocFile, *this, prompter, this);
//   form.exec();
// The count runs when the window is made, before it shows.

#include "main/dialogs/tokeframe.h"

#include <QString>

#include <cstdint>

class MainConfig;

// The four counts of one count; Ａ = Ｂ + Ｃ + Ｄ.
struct YakugoCounts {
    int32_t total = 0;        // Ａ: every row
    int32_t adopted = 0;      // Ｂ: 訳語確認 "採用済"
    int32_t notAdopted = 0;   // Ｃ: any other text
    int32_t unconfirmed = 0;  // Ｄ: 訳語確認 "未確認"
    YakugoCounts &operator+=(const YakugoCounts &other);
    bool operator==(const YakugoCounts &) const = default;
};

// Counts the rows of an occurrence list by 訳語確認 (compared exactly). A list without that column counts
// every row as not adopted.
YakugoCounts CountYakugo(grid::GridModel &grid);

// What the document window that opens the statistics supplies.
class YakugoListSource {
public:
    virtual ~YakugoListSource() = default;

    // The window's occurrence list (vaSpread1) as it stands.
    virtual grid::GridModel &occurrenceList() = 0;

    // --- the text window's split document (asked only while gstrDocFlg is "表がない" and gblnBunkatu) ---
    // cmbPara's item count (0 for a document of one part, which counts as one part).
    virtual int partCount() const { return 0; }
    // The part on show: cmbPara's chosen index + 1; 0 when nothing is chosen (the lists show part 1).
    virtual int shownPart() const { return 0; }
    // Writes the part on show back to its part files so that the count sees every change; false when
    // that failed (the window has told the user), and the shown part is then counted from the list on
    // screen instead of its file.
    virtual bool writeBackShownPart() { return true; }
    enum class PartLoad { Missing, Loaded, Unreadable };
    // Loads part's occurrence list file ("s" + part + ".sp1" of the work folder) into into, a grid of
    // the statistics' own, never one on screen. Missing ends the count at that part.
    virtual PartLoad loadPartOccurrences(int part, grid::GridModel &into)
    {
        (void)part;
        (void)into;
        return PartLoad::Missing;
    }
};

class frmToke2 final : public TokeFrame {
    Q_OBJECT
public:
    // config, source and prompter must outlive the count; config and prompter the window.
    frmToke2(const MainConfig &config, const QString &gstrDocFile, YakugoListSource &source, host::Prompter &prompter,
             QWidget *parent = nullptr);

    // Label1(0), Label1(1), Label1(2) to Label1(5): the captions; Label2(2) to Label2(5): Ａ to Ｄ.
    QLabel *Label1[6] = {};
    QLabel *Label2[6] = {};

    // The counts of the last count.
    const YakugoCounts &counts() const { return counts_; }

    // Lets the screen repaint between parts of a split count (input is held back meanwhile).
    static void pumpMessages();

protected:
    QString printTemplate() const override;
    QStringList printValues() const override;

private:
    void Form_Load(const QString &gstrDocFile, YakugoListSource &source);
    YakugoCounts countSplitParts(YakugoListSource &source);

    const MainConfig &config_;
    YakugoCounts counts_;
};
