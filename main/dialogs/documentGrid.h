#pragma once
// The events of a document window's two lists (the occurrence list vaSpread1 and the used-term list
// vaSpread2): a button cell pressed, a cell's content changed by the user, a caption clicked, a combo
// item chosen. They show an occurrence in the document, adopt a translated word, open the explanation
// pages or the occurrence list of one term, sort a list by its caption with the order both windows
// share, and keep the candidate, field/source and entry-number cells of a row on one dictionary entry.
// After a change of the lists the window may keep them somewhere (the text window: its part files).
//
// The window makes its own at loading; it lives as the window's child and connects itself to the views.

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class DocumentWindow;

class DocumentGrid : public QObject {
    Q_OBJECT
public:
    // --- the events, public so that tests drive them as the views do ---
    // Button cells of the occurrence list: 使用箇所 (the occurrence selected in the document), 採用
    // (adoption of the translated word), 解説表示 (explanation); other columns do nothing.
    void vaSpread1_ButtonClicked(int32_t col, int32_t row);
    // Button cells of the used-term list: 使用箇所 (the occurrence list of the term, the clicked cell made
    // current first), 解説表示 (explanation).
    void vaSpread2_ButtonClicked(int32_t col, int32_t row);
    // A cell of either list changed by the user: the lists kept (once for a combo choice, which the view
    // reports as a choice and then as a change of the same cell).
    void vaSpread_Change(int32_t col, int32_t row);
    // A click on a caption (row 0) sorts; any other row does nothing.
    void vaSpread1_Click(int32_t col, int32_t row);
    void vaSpread2_Click(int32_t col, int32_t row);
    // A combo item chosen: the candidate step for 訳語 of the occurrence list and 候補選択 of the
    // used-term list, then the lists kept.
    void vaSpread1_ComboSelChange(int32_t col, int32_t row, int32_t index);
    void vaSpread2_ComboSelChange(int32_t col, int32_t row, int32_t index);

    // Opens the occurrence list of one term for used-term row (its current cell set there first).
    std::function<void(int32_t row)> showUsedList;

protected:
    explicit DocumentGrid(DocumentWindow &window);

    // The occurrence of row selected in the document.
    virtual void showOccurrence(int32_t row) = 0;
    // The lists changed by the user: the window keeps them where it keeps them (nothing by default).
    virtual void listsChanged() {}

private:
    void candidateChosen(bool stepped, int32_t col, int32_t row);

    DocumentWindow &w_;
    // The cell whose combo choice was kept just now, so that the change the view reports next for it
    // does not keep the lists a second time (a store of a long list takes a good part of a second).
    std::optional<std::pair<int32_t, int32_t>> storedChoice_;
};
