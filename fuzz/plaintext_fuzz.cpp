// A plain-text document as the text window opens it: the input is the file, read as code page 932 or
// UTF-8 by the loader's rule, and saved back in the encoding the box chooses for it.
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
    const auto input = folder / "input.txt";
    if (!fuzz::writeFile(input, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    richtext::RichTextBox box;
    if (!box.LoadFile(QString::fromStdString(input.string()), richtext::FileType::Text)) return 0;
    box.SaveFile(QString::fromStdString((folder / "saved.txt").string()), richtext::FileType::Text);
    return 0;
}
