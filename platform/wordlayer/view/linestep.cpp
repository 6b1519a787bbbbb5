// Up and Down in the layout: from line to line through a paragraph, a cell's paragraphs (a nested
// table's among them), from a cell to the cell above or below, into and out of tables.
#include "platform/wordlayer/internal/documentlayout.h"

#include <QTextLine>

#include <algorithm>

namespace wordlayer {

std::optional<int> DocumentLayout::lineStep(int pos, int direction, qreal goalX)
{
    if (m_paras.empty()) return std::nullopt;
    const int paragraph = m_doc->paragraphAt(pos);
    const int local = pos - m_doc->paragraphStart(paragraph);
    const int index = laidOutBlockAt(paragraph, local);
    const Para &p = m_paras[static_cast<size_t>(index)];
    const int itemIndex = p.item;

    // Another line of the same block.
    if (!p.hidden && p.shownLines > 0) {
        const int within = std::clamp(local - p.offset, 0, shownEnd(index) - p.offset);
        QTextLine line = p.layout->lineForTextPosition(within);
        const int number = line.isValid() ? std::min(line.lineNumber(), p.shownLines - 1) : p.shownLines - 1;
        if (number + direction >= 0 && number + direction < p.shownLines)
            return positionOnLine(index, number + direction, goalX);
    }

    const Item &item = m_items[static_cast<size_t>(itemIndex)];
    // The end of a top-level row stands for the whole row: up goes to the row's own cells.
    const bool rowEnd = p.hidden && p.view.column < 0;
    if (item.row && rowEnd && direction < 0) {
        if (const std::optional<int> found = edgeLineOf(itemIndex, direction, goalX)) return found;
    } else if (item.row && !rowEnd) {
        // The next (previous) block with a line in the same cell.
        const std::vector<int> &paras = item.cells[static_cast<size_t>(p.column)].paras;
        const auto here = std::find(paras.begin(), paras.end(), index);
        if (const std::optional<int> found =
                edgeLineFrom(paras, static_cast<int>(here - paras.begin()) + direction, direction, goalX))
            return found;
    }
    // Out of the paragraph or the cell: the next item above (below) that shows a line under goalX.
    for (int k = itemIndex + direction; k >= 0 && k < static_cast<int>(m_items.size()); k += direction)
        if (const std::optional<int> found = edgeLineOf(k, direction, goalX)) return found;
    return std::nullopt;
}

std::optional<int> DocumentLayout::edgeLineOf(int itemIndex, int direction, qreal goalX)
{
    const Item &item = m_items[static_cast<size_t>(itemIndex)];
    if (!item.row) return edgeLineOfCell(item.cells.front(), direction, goalX);
    // The cell under goalX, else the nearest one to its left, then to its right, that shows a line.
    const int count = static_cast<int>(item.cells.size());
    const int under = std::clamp(static_cast<int>(goalX / cellWidth(item)), 0, count - 1);
    for (int c = under; c >= 0; --c)
        if (const std::optional<int> found = edgeLineOfCell(item.cells[static_cast<size_t>(c)], direction, goalX))
            return found;
    for (int c = under + 1; c < count; ++c)
        if (const std::optional<int> found = edgeLineOfCell(item.cells[static_cast<size_t>(c)], direction, goalX))
            return found;
    return std::nullopt;
}

std::optional<int> DocumentLayout::edgeLineOfCell(const Cell &cell, int direction, qreal goalX)
{
    return edgeLineFrom(cell.paras, direction > 0 ? 0 : static_cast<int>(cell.paras.size()) - 1, direction, goalX);
}

std::optional<int> DocumentLayout::edgeLineFrom(const std::vector<int> &blocks, int from, int direction, qreal goalX)
{
    for (int k = from; k >= 0 && k < static_cast<int>(blocks.size()); k += direction) {
        const int index = blocks[static_cast<size_t>(k)];
        ensureLaidOut(index);
        const Para &p = m_paras[static_cast<size_t>(index)];
        if (p.hidden || p.shownLines == 0) continue;
        return positionOnLine(index, direction > 0 ? 0 : p.shownLines - 1, goalX);
    }
    return std::nullopt;
}

}  // namespace wordlayer
