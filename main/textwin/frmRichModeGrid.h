#pragma once
// The events of the text window's two lists (the occurrence list vaSpread1 and the used-term list
// vaSpread2): a button cell pressed, a cell's content changed by the user, a caption clicked, a combo
// item chosen. They jump to an occurrence, adopt a translated word, open the explanation pages, sort a
// list by its caption with the order both lists share, keep the candidate, field/source and entry-number
// cells of a row on one dictionary entry, and store both lists to the part files of the part shown after
// every change (part 1 while the box holds the whole document), so that the part chooser and the
// translation statistics see what the user did.
//
// The window makes one at its loading; it lives as the window's child and connects itself to the views.

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class frmRichMode;

class RichModeGrid final : public QObject {
    Q_OBJECT
public:
    explicit RichModeGrid(frmRichMode &window);

    // --- the events, public so that tests drive them as the views do ---
    // Button cells: 使用箇所 (jump), 採用 (adoption), 解説表示 (explanation) of the occurrence list.
    void vaSpread1_ButtonClicked(int32_t col, int32_t row);
    // Button cells: 使用箇所 (occurrence list of the term), 解説表示 (explanation) of the used-term list.
    void vaSpread2_ButtonClicked(int32_t col, int32_t row);
    // A cell of either list changed by the user: the part store (once for a combo choice, which the
    // view reports as a choice and then as a change of the same cell).
    void vaSpread_Change(int32_t col, int32_t row);
    // A click on a caption (row 0) sorts; any other row does nothing.
    void vaSpread1_Click(int32_t col, int32_t row);
    void vaSpread2_Click(int32_t col, int32_t row);
    // A combo item chosen: the candidate step for 訳語 of the occurrence list and 候補選択 of the
    // used-term list, then the part store.
    void vaSpread1_ComboSelChange(int32_t col, int32_t row, int32_t index);
    void vaSpread2_ComboSelChange(int32_t col, int32_t row, int32_t index);

    // The part whose files the lists are stored to: the part the box shows, 1 while it holds the whole
    // document.
    int currentPart() const;

    // Opens the occurrence list of one term for used-term row (its current cell set there first). The
    // window that lists the occurrences of one term installs itself here; until then the button does
    // nothing.
    std::function<void(int32_t row)> showUsedList;

private:
    void partStore();

    frmRichMode &w_;
    // The cell whose combo choice was stored just now, so that the change the view reports next for it
    // does not store the lists a second time (a store of a long list takes a good part of a second).
    std::optional<std::pair<int32_t, int32_t>> storedChoice_;
};
