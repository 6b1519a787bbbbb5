// A list file as the text window reloads its occurrence list: the input is the file. A grid that the
// load took is saved again, so the writer sees every cell and format the reader let through.
#include "fuzz/fuzz_folder.h"
#include "platform/grid/gridfiles.h"
#include "platform/grid/gridmodel.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The kind the text window gives its occurrence list; the seeds carry it, so the fuzzer starts past
// the kind check.
const QString kKind = QStringLiteral("HitListRow");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const auto &folder = fuzz::workFolder();
    const auto input = folder / "input.list";
    if (!fuzz::writeFile(input, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    grid::GridModel grid;
    if (!grid::loadListFile(grid, QString::fromStdString(input.string()), kKind)) return 0;
    grid.fitRows();
    grid::saveListFile(grid, QString::fromStdString((folder / "saved.list").string()), kKind);
    return 0;
}
