// An RTF document as the text window opens it: the input is the file, loaded into a box and saved back
// as RTF, so that the writer also sees whatever formats the reader let through; and the loader's
// estimate of its cost is held to never counting less than the reader builds.
#include "fuzz/fuzz_app.h"
#include "fuzz/fuzz_folder.h"
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/tests/builtcost.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    // The folder first: it sets the environment that the application object reads.
    const auto &folder = fuzz::workFolder();
    fuzz::ensureGuiApplication();
    const auto input = folder / "input.rtf";
    if (!fuzz::writeFile(input, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    // A count below what is built would let a file take more memory than the loader allows.
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const richtext::FileType type = richtext::FileType::RTF;
    if (!richtext_test::bounds(richtext::loadCostOf(bytes, type), richtext_test::builtFrom(bytes, type), type))
        std::abort();

    richtext::RichTextBox box;
    if (!box.LoadFile(QString::fromStdString(input.string()), type)) return 0;
    box.SaveFile(QString::fromStdString((folder / "saved.rtf").string()), type);
    return 0;
}
