#pragma once
// Byte decoding for the code pages that RTF files name (\ansicpg, \fcharset, \cpg). Code page 932 goes
// through the suite's own converter; the others through Qt's converters, Latin-1 when Qt has none.

#include <QString>

#include <memory>
#include <string_view>

namespace richtext {

// The Windows code page of an RTF \fcharset value; 0 when the charset means "the document's code page".
int codePageOfCharset(int charset);

// True for the double-byte code pages (932, 936, 949, 950).
bool isDbcsCodePage(int codePage);

// True when b starts a double-byte character in the code page (932, 936, 949, 950).
bool isDbcsLeadByte(int codePage, unsigned char b);

// True when b can follow a lead byte in the code page.
bool isDbcsTrailByte(int codePage, unsigned char b);

// True for the code pages whose bytes decode to at most one character each, and to a line end only
// from CR and LF: the Windows ANSI, OEM and double-byte pages that fonts name. The Unicode pages
// (UTF-7, UTF-8, UTF-16, GB18030) and ISCII are not.
bool isByteBoundedCodePage(int codePage);

class ByteDecoder {
public:
    ByteDecoder();
    ~ByteDecoder();
    ByteDecoder(const ByteDecoder &) = delete;
    ByteDecoder &operator=(const ByteDecoder &) = delete;

    // Appends the text of bytes in codePage to out. Undefined bytes become U+FFFD.
    void decode(int codePage, std::string_view bytes, QString &out);

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

}  // namespace richtext
