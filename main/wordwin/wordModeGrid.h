#pragma once
// The events of the Word window's two lists (the occurrence list vaSpread1 and the used-term list
// vaSpread2): a button cell pressed, a caption clicked, a combo item chosen. They show an occurrence in
// the document, adopt a translated word, open the explanation pages or the occurrence list of one term,
// sort a list by its caption with the order both windows share, and keep the candidate, field/source
// and entry-number cells of a row on one dictionary entry.
//
// The window makes one when it is built (wordModeLists.cpp); it lives as the window's child and
// connects itself to the views.

#include <QObject>

#include <cstdint>
#include <functional>

class frmWordMode;

class WordModeGrid final : public QObject {
    Q_OBJECT
public:
    explicit WordModeGrid(frmWordMode &window);

    // --- the events, public so that tests drive them as the views do ---
    // Button cells of the occurrence list: 使用箇所 (確認: the occurrence selected in the document), 採用
    // (adoption of the translated word), 解説表示 (explanation); other columns do nothing.
    void vaSpread1_ButtonClicked(int32_t col, int32_t row);
    // Button cells of the used-term list: 使用箇所 (詳細: the occurrence list of the term, the clicked
    // cell made current first), 解説表示 (explanation).
    void vaSpread2_ButtonClicked(int32_t col, int32_t row);
    // A click on a caption (row 0) sorts; any other row does nothing.
    void vaSpread1_Click(int32_t col, int32_t row);
    void vaSpread2_Click(int32_t col, int32_t row);
    // A combo item chosen: the candidate step for 訳語 of the occurrence list and 候補選択 of the
    // used-term list.
    void vaSpread1_ComboSelChange(int32_t col, int32_t row, int32_t index);
    void vaSpread2_ComboSelChange(int32_t col, int32_t row, int32_t index);

    // Opens the occurrence list of one term for used-term row (its current cell set there first).
    std::function<void(int32_t row)> showUsedList;

private:
    frmWordMode &w_;
};
