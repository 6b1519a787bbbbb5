#include "mdlBtr.h"

#include "cp932.h"
#include "mdlBtrLibrary.h"
#include "width.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxKeyBytes = 254;  // the library's key buffer holds 255 bytes with the NUL
constexpr char16_t kTilde = u'～';
constexpr char16_t kPlaceholder = u'麋';  // has no width twin, so it carries "～" through the narrowing

// Decodes one record field: the bytes before its first NUL, or the whole field when it has none.
// Cutting the bytes first is the same as cutting the decoded text (a NUL byte is never part of a
// double-byte character) and spares decoding the empty rest of the long fields. The engine reads a
// record for every character it examines, so the code fields and other ASCII text take a short way
// (code page 932 is ASCII below 0x80).
QString field(const char *bytes, std::size_t width)
{
    const void *nul = std::memchr(bytes, 0, width);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - bytes) : width;
    bool ascii = true;
    for (std::size_t i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    if (ascii)
        return QString::fromLatin1(bytes, static_cast<qsizetype>(length));
    return QString::fromStdU16String(cp932::toUtf16(std::string_view(bytes, length)));
}

// Letter case is ignored as lower-casing both sides would, without building the lower-cased copies.
bool sameIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && a[i].toLower() != b[i].toLower())
            return false;
    return true;
}

using Check = bool (*)(const DicFields &record, std::u16string_view key);

bool sameNoTyp(const DicFields &record, std::u16string_view key)
{
    const QStringView k(key.data(), static_cast<qsizetype>(key.size()));
    const qsizetype je = record.JE.size(), no = record.No.size();
    return je + no + record.Typ.size() == k.size() && k.left(je) == record.JE && k.mid(je, no) == record.No &&
           k.mid(je + no) == record.Typ;
}

// The record's JE & Midashi against the key, whole or (prefix) cut to the key's length.
bool headwordMatches(const DicFields &record, std::u16string_view key, bool prefix)
{
    const QStringView k(key.data(), static_cast<qsizetype>(key.size()));
    const qsizetype je = record.JE.size();
    const qsizetype length = je + record.Midashi.size();
    if (length < k.size() || (!prefix && length != k.size()))
        return false;
    if (k.size() <= je)
        return sameIgnoringCase(QStringView(record.JE).left(k.size()), k);
    return sameIgnoringCase(record.JE, k.left(je)) &&
           sameIgnoringCase(QStringView(record.Midashi).left(k.size() - je), k.mid(je));
}

bool startsWithKey(const DicFields &record, std::u16string_view key) { return headwordMatches(record, key, true); }

bool equalsKey(const DicFields &record, std::u16string_view key) { return headwordMatches(record, key, false); }

int16_t lookUp(decltype(&DBIO_GetFirstExtKey) read, PosBlock &pos, DicFields &fields, int16_t &length,
               std::u16string_view key, int32_t keyNumber, Check check)
{
    if (!read) {
        fields = DicFields{};
        return BtrOutOfRange;
    }
    const std::string keyBytes = cp932::fromUtf16(key);
    if (keyBytes.size() > kMaxKeyBytes)
        return BtrKeyTooLong;
    DicRecord record;
    const int32_t status = read(pos.Bytes, &record, &length, keyBytes.c_str(), keyNumber);
    if (status != 0)
        return static_cast<int16_t>(status);
    Btr_RecToFields(record, fields);
    return check(fields, key) ? 0 : BtrOutOfRange;
}

std::u16string utf16(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size()));
}

std::u16string narrowKey(const QString &term, const QString &je)
{
    std::u16string key = utf16(je);
    key.reserve(key.size() + static_cast<std::size_t>(term.size()));
    for (QChar c : term)
        key.push_back(c.unicode() == kTilde ? kPlaceholder : c.unicode());
    key = cp932::narrow(key);
    for (char16_t &c : key)
        if (c == kPlaceholder)
            c = kTilde;
    return key;
}

}  // namespace

QString Btr_CutAtNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void Btr_RecToFields(const DicRecord &record, DicFields &fields)
{
    fields.Midashi = field(record.Midashi, sizeof record.Midashi);
    fields.JE = field(record.JE, sizeof record.JE);
    fields.No = field(record.No, sizeof record.No);
    fields.Typ = field(record.Typ, sizeof record.Typ);
    fields.HideFlg = field(record.HideFlg, sizeof record.HideFlg);
    fields.Hinshi = field(record.Hinshi, sizeof record.Hinshi);
    fields.TagMidashiFlg = field(record.TagMidashiFlg, sizeof record.TagMidashiFlg);
    fields.TagMidashi = field(record.TagMidashi, sizeof record.TagMidashi);
    fields.Yomi = field(record.Yomi, sizeof record.Yomi);
    fields.ImgFiles = field(record.ImgFiles, sizeof record.ImgFiles);
    fields.Bunya = field(record.Bunya, sizeof record.Bunya);
    fields.Kaisetu = field(record.Kaisetu, sizeof record.Kaisetu);
}

QString Btr_NarrowKey(const QString &term, const QString &je)
{
    return QString::fromStdU16String(narrowKey(term, je));
}

int16_t Btr_Open(const QString &path, PosBlock &pos)
{
    std::memset(pos.Bytes, ' ', sizeof pos.Bytes);
    const auto open = mdlbtr_detail::dllqv5().open;
    if (!open)
        return BtrManagerInactive;
    const std::u16string wide = path.toStdU16String();
    // A character that code page 932 lacks would reach the library as "?" and name another file.
    if (!cp932::canEncode(wide))
        return BtrBadFileName;
    return static_cast<int16_t>(open(cp932::fromUtf16(wide).c_str(), pos.Bytes));
}

int16_t Btr_Close(PosBlock &pos)
{
    const auto close = mdlbtr_detail::dllqv5().close;
    if (!close)
        return BtrManagerInactive;
    return static_cast<int16_t>(close(pos.Bytes));
}

int16_t Btr_FindByNoTyp(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &no,
                        const QString &typ)
{
    return lookUp(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, utf16(je + no + typ), KeyJENoTyp, sameNoTyp);
}

int16_t Btr_FindByPrefix(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je)
{
    return lookUp(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, narrowKey(term, je), KeyJEMidashi,
                  startsWithKey);
}

int16_t Btr_FindByMidashi(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term,
                          const QString &je)
{
    return lookUp(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, narrowKey(term, je), KeyJEMidashi,
                  equalsKey);
}

int16_t Btr_FindByMidashiNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term,
                              const QString &je)
{
    return lookUp(mdlbtr_detail::dllqv5().getNext, pos, fields, length, narrowKey(term, je), KeyJEMidashi,
                  equalsKey);
}
