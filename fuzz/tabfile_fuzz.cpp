// Tab text loaded into a grid whose columns have the typed formats (integer, combo, check box), so
// that a cell the type refuses takes the reader's other way in; the grid is saved again as tab text.
#include "fuzz/fuzz_folder.h"
#include "platform/grid/gridfiles.h"
#include "platform/grid/gridmodel.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void formatColumns(grid::GridModel &grid)
{
    grid.setMaxCols(4);
    grid::CellFormat integer;
    integer.type = grid::CellType::Integer;
    integer.minimum = -100;
    integer.maximum = 100;
    grid.setColumnFormat(2, integer);
    grid::CellFormat combo;
    combo.type = grid::CellType::Combo;
    combo.items = QStringList{QStringLiteral("one"), QStringLiteral("two")};
    grid.setColumnFormat(3, combo);
    grid::CellFormat check;
    check.type = grid::CellType::CheckBox;
    grid.setColumnFormat(4, check);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const auto &folder = fuzz::workFolder();
    const auto input = folder / "input.tab";
    if (!fuzz::writeFile(input, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    grid::GridModel grid;
    formatColumns(grid);
    if (!grid::loadTabFile(grid, QString::fromStdString(input.string()))) return 0;
    grid::saveTabFile(grid, QString::fromStdString((folder / "saved.tab").string()));
    return 0;
}
