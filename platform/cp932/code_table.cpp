#include "platform/cp932/internal/code_table.h"

#include "platform/cp932/cp932.h"

#include <iconv.h>

#include <memory>
#include <stdexcept>

namespace cp932::detail {

namespace {

// The system converter is asked once per byte and once per lead/trail pair; the conversions
// themselves then only index arrays (short keys are converted millions of times per scan).
class Decoder {
public:
    Decoder() : cd_(iconv_open("UTF-16LE", "CP932"))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("cp932: the C library has no \"CP932\" converter (gconv modules missing)");
    }
    ~Decoder() { iconv_close(cd_); }
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // The one UTF-16 unit that the bytes decode to, or kUndefined.
    char16_t decode(const unsigned char *bytes, std::size_t length)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        unsigned char out[8];
        char *in = reinterpret_cast<char *>(const_cast<unsigned char *>(bytes));
        char *outPtr = reinterpret_cast<char *>(out);
        std::size_t inLeft = length, outLeft = sizeof out;
        if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return kUndefined;
        if (sizeof out - outLeft != 2) return kUndefined;
        const char16_t unit = static_cast<char16_t>(out[0] | (out[1] << 8));
        return (unit >= 0xD800 && unit <= 0xDFFF) ? kUndefined : unit;
    }

private:
    iconv_t cd_;
};

// Where a character has several codes (NEC row 13, the NEC-selected and the IBM extensions repeat
// characters), Windows writes the JIS code first, then row 13, then the IBM extension.
int preference(uint16_t code)
{
    const unsigned lead = code >> 8;
    if (lead == 0x87) return 1;
    if (lead >= 0xFA) return 2;
    if (lead == 0xED || lead == 0xEE) return 3;
    return 0;
}

std::unique_ptr<CodeTables> buildTables()
{
    auto tables = std::make_unique<CodeTables>();
    tables->single.fill(kUndefined);
    tables->pair.fill(kUndefined);
    tables->encode.fill(kNoCode);

    Decoder decoder;
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (isLeadByte(byte)) continue;
        const char16_t unit = decoder.decode(&byte, 1);
        tables->single[b] = unit;
        if (unit != kUndefined) tables->encode[unit] = static_cast<uint16_t>(b);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isTrailByte(static_cast<unsigned char>(trail))) continue;
            const unsigned char bytes[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            const char16_t unit = decoder.decode(bytes, 2);
            if (unit == kUndefined) continue;
            tables->pair[leadIndex(bytes[0]) * 256 + trail] = unit;
            const auto code = static_cast<uint16_t>(lead << 8 | trail);
            uint16_t &slot = tables->encode[unit];
            if (slot == kNoCode || (slot >= 0x100 && preference(code) < preference(slot))) slot = code;
        }
    }
    return tables;
}

}  // namespace

const CodeTables &codeTables()
{
    static const std::unique_ptr<CodeTables> tables = buildTables();
    return *tables;
}

}  // namespace cp932::detail
