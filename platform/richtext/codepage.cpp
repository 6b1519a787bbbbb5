/*
 * Maps font charset numbers to code page numbers, tells double-byte code pages and their lead and
 * trail bytes apart, and decodes byte strings into QString. ByteDecoder sends code page 932 to the
 * cp932 library and appends pure ASCII directly. Any other input goes through a QStringDecoder
 * that is made on first use for that code page and kept in the cache.
 */
#include "platform/richtext/internal/codepage.h"

#include "platform/cp932/cp932.h"

#include <QStringDecoder>

#include <map>

namespace richtext {

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;    // ANSI
    case 2: return 28591;   // symbol fonts: the bytes are the glyph numbers
    case 77: return 10000;  // Mac Roman
    case 128: return 932;   // Shift-JIS
    case 129: return 949;   // Hangul
    case 130: return 1361;  // Johab
    case 134: return 936;   // GB2312
    case 136: return 950;   // Big5
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;  // OEM
    default: return 0;     // DEFAULT_CHARSET and unknown values
    }
}

bool isDbcsCodePage(int codePage) { return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950; }

bool isDbcsLeadByte(int codePage, unsigned char b)
{
    switch (codePage) {
    case 932: return cp932::isLeadByte(b);
    // 936, 949 and 950 share one lead range and one trail range here, while 932 has its own
    // tables.
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xFE;
    default: return false;
    }
}

bool isDbcsTrailByte(int codePage, unsigned char b)
{
    switch (codePage) {
    case 932: return cp932::isTrailByte(b);
    case 936:
    case 949:
    case 950: return b >= 0x40 && b <= 0xFE && b != 0x7F;
    default: return false;
    }
}

// True for the listed pages and for 1250 through 1258; 0 and any other page give false.
bool isByteBoundedCodePage(int codePage)
{
    switch (codePage) {
    case 437:
    case 850:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10000:
    case 28591: return true;
    default: return codePage >= 1250 && codePage <= 1258;
    }
}

struct ByteDecoder::Cache {
    std::map<int, std::unique_ptr<QStringDecoder>> decoders;
};

ByteDecoder::ByteDecoder() : m_cache(std::make_unique<Cache>()) {}
ByteDecoder::~ByteDecoder() = default;

// Unlisted pages become windows-N, so 1251 gives windows-1251 and 0 gives windows-0.
static QByteArray qtNameOf(int codePage)
{
    switch (codePage) {
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 28591: return "ISO-8859-1";
    case 437: return "IBM437";
    case 1361: return "johab";
    default: return "windows-" + QByteArray::number(codePage);
    }
}

// Appends to out and never clears it. A Stateless decoder starts fresh on each call, so a
// multi-byte character split across two calls is not joined.
void ByteDecoder::decode(int codePage, std::string_view bytes, QString &out)
{
    if (bytes.empty()) return;
    if (codePage == 932) {
        const std::u16string text = cp932::toUtf16(bytes);
        out.append(QStringView(text.data(), static_cast<qsizetype>(text.size())));
        return;
    }
    bool ascii = true;
    for (unsigned char b : bytes) ascii = ascii && b < 0x80;
    // Bytes below 0x80 mean the same in Latin-1, so they skip the decoder.
    if (ascii) {
        out.append(QLatin1String(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return;
    }
    auto &slot = m_cache->decoders[codePage];
    if (!slot) {
        slot = std::make_unique<QStringDecoder>(qtNameOf(codePage).constData(), QStringDecoder::Flag::Stateless);
    }
    // A name Qt does not know leaves an invalid decoder, which stays cached so it is not rebuilt;
    // its bytes go in as Latin-1, one character each.
    if (!slot->isValid()) {
        out.append(QLatin1String(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return;
    }
    out.append(slot->decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))));
}

}  // namespace richtext
