// A plain-text document as the text window opens it: the input is the file, read by the loader's rule
// (code page 932, UTF-8 or UTF-16, damaged bytes shown as marks), and saved back unchanged, which must
// give the file's bytes again, whatever they are; and the loader's estimate of its cost is held to never
// counting less than the lines it decodes.
#include "fuzz/fuzz_app.h"
#include "fuzz/fuzz_folder.h"
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/tests/builtcost.h"

#include <QFile>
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
    const auto input = folder / "input.txt";
    if (!fuzz::writeFile(input, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    // A count below what is built would let a file take more memory than the loader allows.
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const richtext::FileType type = richtext::FileType::Text;
    if (!richtext_test::bounds(richtext::loadCostOf(bytes, type), richtext_test::builtFrom(bytes, type), type))
        std::abort();

    richtext::RichTextBox box;
    if (!box.LoadFile(QString::fromStdString(input.string()), type)) return 0;
    const QString saved = QString::fromStdString((folder / "saved.txt").string());
    if (!box.SaveFile(saved, type)) std::abort();
    QFile file(saved);
    if (!file.open(QIODevice::ReadOnly) ||
        file.readAll() != QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)))
        std::abort();  // an unchanged text saves byte for byte
    return 0;
}
