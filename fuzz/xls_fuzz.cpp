// A .xls book as DictBuild converts it: the input is the file; its first sheet is read, every cell of
// the used range asked for its text, and the sheet turned into tab text.
#include "fuzz/fuzz_folder.h"
#include "platform/excel/xlsbook.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const auto input = fuzz::workFolder() / "input.xls";
    if (!fuzz::writeFile(input, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    excel::FirstSheet sheet;
    if (!sheet.load(QString::fromStdString(input.string()))) return 0;
    for (int32_t row = sheet.firstRow(); row <= sheet.lastRow(); ++row)
        for (int32_t col = sheet.firstCol(); col <= sheet.lastCol(); ++col) sheet.text(row, col);
    sheet.tabText();
    return 0;
}
