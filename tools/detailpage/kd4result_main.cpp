// Kd4Result: writes the detail pages of one dictionary entry.
//   Kd4Result <dictionary path> <entry number> <mode>
// The arguments are UTF-8, as the launchers pass them. Exit codes: 0 pages written; -1 missing or
// unusable arguments; -2 a page could not be written (named on standard error with the system's
// reason); otherwise the dictionary status of the failing look-up (no page written).

#include <climits>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/cp932/cp932.h"
#include "tools/detailpage/entry_gather.h"
#include "tools/detailpage/page_writer.h"

namespace {

constexpr std::size_t kMaxPathBytes = 255;
constexpr std::size_t kMaxEntryNoChars = 7;

// The mode as a leading decimal integer (optional blanks and sign); text without digits reads as 0.
// Numbers beyond int saturate instead of overflowing.
int readMode(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

std::size_t utf8Characters(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

int refuse(const char *message)
{
    std::fprintf(stderr, "Kd4Result: %s\n", message);
    return -1;
}

int run(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("パラメーターが足りません。\n", stdout);
        return -1;
    }
    const std::string_view pathArgument = argv[1];
    const std::string_view entryArgument = argv[2];
    const int mode = readMode(argv[3]);

    if (!cp932::canEncodeUtf8(pathArgument)) return refuse("辞書のパスにShift-JISで表せない文字があります。");
    const std::string dicPath = cp932::fromUtf8(pathArgument);
    if (dicPath.size() > kMaxPathBytes) return refuse("辞書のパスが長すぎます（255バイトまで）。");
    if (utf8Characters(entryArgument) > kMaxEntryNoChars) return refuse("見出し番号が長すぎます（7文字まで）。");
    const std::string entryNo = cp932::fromUtf8(entryArgument);

    DetailRecord record;
    int32_t status = 0;
    if (Res_GatherEntry(dicPath, entryNo, record, status) != 0) return status;
    if (Res_WritePages(record, mode) != 0) return -2;
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception &error) {
        // The code page tables come from the C library's converter, which may be missing.
        std::fprintf(stderr, "Kd4Result: %s\n", error.what());
        return -1;
    }
}
