// An RTF document as the text window opens it: the input is the file, loaded into a box and saved back
// as RTF, so that the writer also sees whatever formats the reader let through.
#include "fuzz/fuzz_app.h"
#include "fuzz/fuzz_folder.h"
#include "platform/richtext/richtextbox.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    // The folder first: it sets the environment that the application object reads.
    const auto &folder = fuzz::workFolder();
    fuzz::ensureGuiApplication();
    const auto input = folder / "input.rtf";
    if (!fuzz::writeFile(input, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    richtext::RichTextBox box;
    if (!box.LoadFile(QString::fromStdString(input.string()), richtext::FileType::RTF)) return 0;
    box.SaveFile(QString::fromStdString((folder / "saved.rtf").string()), richtext::FileType::RTF);
    return 0;
}
