/*
 * Finds dictionary records through a record library. Each Btr_Find call builds a key string,
 * converts it to code-page-932 bytes and calls the library's first or next read with a key number.
 * It then decodes the record's fixed-width byte fields into the caller's DicFields and checks the
 * decoded fields against the key again, turning a record that does not match into BtrOutOfRange.
 * PosBlock holds the library's position and is passed to every call on the same file after
 * Btr_Open has filled it. Field decoding reuses the QString buffers it is given and leaves equal
 * text untouched.
 */
#include "common/mdlBtr.h"

#include "common/internal/mdlBtrDecode.h"
#include "common/internal/mdlBtrLibrary.h"
#include "platform/cp932/cp932.h"
#include "platform/cp932/width.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

using mdlbtr_detail::decodeCode;
using mdlbtr_detail::decodeField;
using mdlbtr_detail::headwordMatches;
using mdlbtr_detail::narrowKey;
using mdlbtr_detail::sameIgnoringCase;

constexpr std::size_t kMaxKeyBytes = 254;  // the library's key buffer holds 255 bytes with the NUL
constexpr char16_t kTilde = u'～';
constexpr char16_t kPlaceholder = u'麋';  // has no width twin, so it carries "～" through the narrowing

// A string of n characters to be written in place: the string's own buffer when nothing else shares
// it and it is large enough, so that decoding a record field by field allocates nothing once the
// caller's DicFields has held a record.
char16_t *writable(QString &out, qsizetype n)
{
    // The buffer is reused only when no other string shares it and it is large enough. Otherwise a
    // new string replaces out, and any other holder keeps its text.
    if (out.isDetached() && out.capacity() >= n)
        out.resize(n);
    else
        out = QString(n, Qt::Uninitialized);
    return reinterpret_cast<char16_t *>(out.data());
}

void clearKeepingBuffer(QString &out)
{
    if (out.isEmpty()) return;
    // A shared string is replaced, not resized, so the others holding it keep their text.
    if (out.isDetached())
        out.resize(0);
    else
        out = QString();
}

using Check = bool (*)(const DicFields &record, std::u16string_view key);

// The key is JE, No and Typ joined. With JE "1", No "123" and Typ "0", the key "11230" must have
// length 5 and match in three slices.
bool sameNoTyp(const DicFields &record, std::u16string_view key)
{
    const QStringView k(key.data(), static_cast<qsizetype>(key.size()));
    const qsizetype je = record.JE.size(), no = record.No.size();
    return je + no + record.Typ.size() == k.size() && k.left(je) == record.JE && k.mid(je, no) == record.No &&
           k.mid(je + no) == record.Typ;
}

// The key is JE followed by Typ, compared exactly, with the lengths checked first.
bool sameTyp(const DicFields &record, std::u16string_view key)
{
    const QStringView k(key.data(), static_cast<qsizetype>(key.size()));
    return record.JE.size() + record.Typ.size() == k.size() && k.left(record.JE.size()) == record.JE &&
           k.mid(record.JE.size()) == record.Typ;
}

// The whole key must equal No, with case compared.
bool sameNo(const DicFields &record, std::u16string_view key)
{
    return QStringView(key.data(), static_cast<qsizetype>(key.size())) == record.No;
}

bool startsWithKey(const DicFields &record, std::u16string_view key) { return headwordMatches(record, key, true); }

// Key 0 holds the headword alone: the record's Midashi against the key, cut to the key's length.
bool midashiStartsWithKey(const DicFields &record, std::u16string_view key)
{
    const QStringView k(key.data(), static_cast<qsizetype>(key.size()));
    return record.Midashi.size() >= k.size() && sameIgnoringCase(QStringView(record.Midashi).left(k.size()), k);
}


bool equalsKey(const DicFields &record, std::u16string_view key) { return headwordMatches(record, key, false); }

// Fields that a check reads, decoded whatever the caller asked for.
constexpr DicFieldMask kHeadwordCheck = DicFieldJE | DicFieldMidashi;
constexpr DicFieldMask kNoTypCheck = DicFieldJE | DicFieldNo | DicFieldTyp;
constexpr DicFieldMask kTypCheck = DicFieldJE | DicFieldTyp;

// When the read entry point is missing, fields are cleared and BtrOutOfRange is returned. A key
// over 254 bytes gives BtrKeyTooLong, and a nonzero library status is returned as it is; in both
// cases fields are left untouched. Bytes are counted after conversion, so 127 double-byte
// characters (254 bytes) pass and 128 do not.
int16_t lookUp(decltype(&DBIO_GetFirstExtKey) read, PosBlock &pos, DicFields &fields, int16_t &length,
               std::u16string_view key, int32_t keyNumber, Check check, DicFieldMask mask)
{
    if (!read) {
        fields = DicFields{};
        return BtrOutOfRange;
    }
    const std::string keyBytes = cp932::fromUtf16(key);
    if (keyBytes.size() > kMaxKeyBytes) return BtrKeyTooLong;
    DicRecord record;
    const int32_t status = read(pos.Bytes, &record, &length, keyBytes.c_str(), keyNumber);
    if (status != 0) return static_cast<int16_t>(status);
    // The fields are decoded before the check, so on BtrOutOfRange they hold the record the
    // library returned.
    Btr_RecToFields(record, fields, mask);
    return check(fields, key) ? 0 : BtrOutOfRange;
}

std::u16string utf16(const QString &text)
{
    // constData(), not utf16(): utf16() copies a string that was made from a literal, to add its NUL.
    const auto *data = reinterpret_cast<const char16_t *>(text.constData());
    return std::u16string(data, static_cast<std::size_t>(text.size()));
}

}  // namespace

namespace mdlbtr_detail {

// Decodes one record field: the bytes before its first NUL, or the whole field when it has none.
// Cutting the bytes first is the same as cutting the decoded text (a NUL byte is never part of a
// double-byte character) and spares decoding the empty rest of the long fields. ASCII, below 0x80
// the same in code page 932, takes a short way; a string that already holds the text is left alone,
// so a value that a grid shares stays shared.
void decodeField(QString &out, const char *bytes, std::size_t width)
{
    // The NUL search stays within the field's width, since a full field has no terminator.
    const void *nul = std::memchr(bytes, 0, width);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - bytes) : width;
    const auto n = static_cast<qsizetype>(length);
    // The && stops the comparison at the first difference, and held[i] is read only while out's
    // size equals n, so it never reads past out.
    bool ascii = true, same = out.size() == n;
    const QChar *held = out.constData();
    for (std::size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        ascii = ascii && b < 0x80;
        same = same && held[i].unicode() == b;
    }
    if (ascii) {
        // For example, the bytes "abc" into an out that already holds "abc" leave out and its
        // sharing as they are.
        if (same) return;
        if (n == 0) {
            clearKeepingBuffer(out);
            return;
        }
        char16_t *d = writable(out, n);
        for (std::size_t i = 0; i < length; ++i) d[i] = static_cast<unsigned char>(bytes[i]);
        return;
    }
    // Non-ASCII bytes take the general code-page-932 decoding.
    const std::u16string wide = cp932::toUtf16(std::string_view(bytes, length));
    const QStringView text(wide.data(), static_cast<qsizetype>(wide.size()));
    // Equal text is left alone, the same as in the ASCII case.
    if (out == text) return;
    std::memcpy(writable(out, text.size()), wide.data(), wide.size() * sizeof(char16_t));
}

// A one-byte code field ("0" to "9" and the like) without the general way.
void decodeCode(QString &out, const char (&field)[1])
{
    const auto b = static_cast<unsigned char>(field[0]);
    // A byte of 0x80 or above goes through the general decoding, since it is not ASCII.
    if (b >= 0x80) {
        decodeField(out, field, 1);
    } else if (b == 0) {
        // A NUL code stands for an empty field.
        clearKeepingBuffer(out);
    } else if (out.size() != 1 || out.front().unicode() != b) {
        *writable(out, 1) = b;
    }
}

// Letter case is ignored as lower-casing both sides would, without building the lower-cased copies.
bool sameIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && a[i].toLower() != b[i].toLower()) return false;
    return true;
}

// The record's JE & Midashi against the key, whole or (prefix) cut to the key's length.
bool headwordMatches(const DicFields &record, std::u16string_view key, bool prefix)
{
    // The key runs over JE and then Midashi. With JE "1" and Midashi "apple", the prefix key "1ap"
    // matches "1" and then "ap". As a whole key it fails, because the length 6 is not 3.
    const QStringView k(key.data(), static_cast<qsizetype>(key.size()));
    const qsizetype je = record.JE.size();
    const qsizetype length = je + record.Midashi.size();
    if (length < k.size() || (!prefix && length != k.size())) return false;
    // The key ends inside JE, so Midashi is not read.
    if (k.size() <= je) return sameIgnoringCase(QStringView(record.JE).left(k.size()), k);
    return sameIgnoringCase(record.JE, k.left(je)) &&
           sameIgnoringCase(QStringView(record.Midashi).left(k.size() - je), k.mid(je));
}

std::u16string narrowKey(const QString &term, const QString &je, BtrTilde tilde)
{
    // JE comes first in the key, before the term.
    std::u16string key = utf16(je);
    key.reserve(key.size() + static_cast<std::size_t>(term.size()));
    // Kept hands ～ to the narrowing as it is. Otherwise the placeholder stands in for ～ through
    // the narrowing and is put back afterwards.
    if (tilde == BtrTilde::Kept) {
        key += utf16(term);
        return cp932::narrow(key);
    }
    for (QChar c : term) key.push_back(c.unicode() == kTilde ? kPlaceholder : c.unicode());
    key = cp932::narrow(key);
    for (char16_t &c : key)
        if (c == kPlaceholder) c = kTilde;
    return key;
}

}  // namespace mdlbtr_detail

// The text up to its first NUL, or the whole text when it has none.
QString Btr_CutAtNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void Btr_RecToFields(const DicRecord &record, DicFields &fields) { Btr_RecToFields(record, fields, DicFieldAll); }

// Only the masked fields are written; the others keep whatever the caller's DicFields held. The
// one-byte codes go through decodeCode.
void Btr_RecToFields(const DicRecord &record, DicFields &fields, DicFieldMask mask)
{
    if (mask & DicFieldMidashi) decodeField(fields.Midashi, record.Midashi, sizeof record.Midashi);
    if (mask & DicFieldJE) decodeCode(fields.JE, record.JE);
    if (mask & DicFieldNo) decodeField(fields.No, record.No, sizeof record.No);
    if (mask & DicFieldTyp) decodeCode(fields.Typ, record.Typ);
    if (mask & DicFieldHideFlg) decodeCode(fields.HideFlg, record.HideFlg);
    if (mask & DicFieldHinshi) decodeField(fields.Hinshi, record.Hinshi, sizeof record.Hinshi);
    if (mask & DicFieldTagMidashiFlg) decodeCode(fields.TagMidashiFlg, record.TagMidashiFlg);
    if (mask & DicFieldTagMidashi) decodeField(fields.TagMidashi, record.TagMidashi, sizeof record.TagMidashi);
    if (mask & DicFieldYomi) decodeField(fields.Yomi, record.Yomi, sizeof record.Yomi);
    if (mask & DicFieldImgFiles) decodeField(fields.ImgFiles, record.ImgFiles, sizeof record.ImgFiles);
    if (mask & DicFieldBunya) decodeField(fields.Bunya, record.Bunya, sizeof record.Bunya);
    if (mask & DicFieldKaisetu) decodeField(fields.Kaisetu, record.Kaisetu, sizeof record.Kaisetu);
}

QString Btr_NarrowKey(const QString &term, const QString &je) { return QString::fromStdU16String(narrowKey(term, je)); }

int16_t Btr_Open(const QString &path, PosBlock &pos)
{
    // The position block is filled with spaces before any early return, so it is reset even when
    // opening fails.
    std::memset(pos.Bytes, ' ', sizeof pos.Bytes);
    const auto open = mdlbtr_detail::dllqv5().open;
    // Without the library's open entry point, the call reports BtrManagerInactive.
    if (!open) return BtrManagerInactive;
    const std::u16string wide = path.toStdU16String();
    // A character that code page 932 lacks would reach the library as "?" and name another file.
    if (!cp932::canEncode(wide)) return BtrBadFileName;
    return static_cast<int16_t>(open(cp932::fromUtf16(wide).c_str(), pos.Bytes));
}

int16_t Btr_Close(PosBlock &pos)
{
    const auto close = mdlbtr_detail::dllqv5().close;
    if (!close) return BtrManagerInactive;
    return static_cast<int16_t>(close(pos.Bytes));
}

int16_t Btr_FindByNoTyp(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &no,
                        const QString &typ)
{
    return Btr_FindByNoTyp(pos, fields, length, je, no, typ, DicFieldAll);
}

int16_t Btr_FindByNoTyp(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &no,
                        const QString &typ, DicFieldMask mask)
{
    // The check's own fields are added to the mask, so the check reads freshly decoded values even
    // when the caller masked them out.
    return lookUp(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, utf16(je + no + typ), KeyJENoTyp, sameNoTyp,
                  mask | kNoTypCheck);
}

int16_t Btr_FindByPrefix(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je)
{
    return Btr_FindByPrefix(pos, fields, length, term, je, DicFieldAll);
}

int16_t Btr_FindByPrefix(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je,
                         DicFieldMask mask, BtrTilde tilde)
{
    // The key is JE plus the term after narrowing, and any record whose headword starts with it
    // counts.
    return lookUp(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, narrowKey(term, je, tilde), KeyJEMidashi,
                  startsWithKey, mask | kHeadwordCheck);
}

int16_t Btr_FindByMidashi(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je)
{
    return Btr_FindByMidashi(pos, fields, length, term, je, DicFieldAll);
}

int16_t Btr_FindByMidashi(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je,
                          DicFieldMask mask)
{
    // The key must match the whole headword, case aside.
    return lookUp(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, narrowKey(term, je), KeyJEMidashi, equalsKey,
                  mask | kHeadwordCheck);
}

int16_t Btr_FindByMidashiNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je)
{
    return Btr_FindByMidashiNext(pos, fields, length, term, je, DicFieldAll);
}

int16_t Btr_FindByMidashiNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je,
                              DicFieldMask mask)
{
    // Continues from pos with the same key and the same whole-headword check.
    return lookUp(mdlbtr_detail::dllqv5().getNext, pos, fields, length, narrowKey(term, je), KeyJEMidashi, equalsKey,
                  mask | kHeadwordCheck);
}

int16_t Btr_FindByTyp(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &typ)
{
    return Btr_FindByTyp(pos, fields, length, je, typ, DicFieldAll);
}

int16_t Btr_FindByTyp(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &typ,
                      DicFieldMask mask)
{
    // The key is JE followed by Typ, checked exactly.
    return lookUp(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, utf16(je + typ), KeyJETyp, sameTyp,
                  mask | kTypCheck);
}

int16_t Btr_FindByTypNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &typ)
{
    return Btr_FindByTypNext(pos, fields, length, je, typ, DicFieldAll);
}

int16_t Btr_FindByTypNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &je, const QString &typ,
                          DicFieldMask mask)
{
    return lookUp(mdlbtr_detail::dllqv5().getNext, pos, fields, length, utf16(je + typ), KeyJETyp, sameTyp,
                  mask | kTypCheck);
}

int16_t Btr_FindByPrefixNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je)
{
    return Btr_FindByPrefixNext(pos, fields, length, term, je, DicFieldAll);
}

int16_t Btr_FindByPrefixNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term, const QString &je,
                             DicFieldMask mask, BtrTilde tilde)
{
    return lookUp(mdlbtr_detail::dllqv5().getNext, pos, fields, length, narrowKey(term, je, tilde), KeyJEMidashi,
                  startsWithKey, mask | kHeadwordCheck);
}

int16_t Btr_FindByNo(PosBlock &pos, DicFields &fields, int16_t &length, const QString &no)
{
    // Every field is decoded, with no mask to narrow it.
    return lookUp(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, utf16(no), KeyNo, sameNo, DicFieldAll);
}

int16_t Btr_FindByNoNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &no)
{
    return lookUp(mdlbtr_detail::dllqv5().getNext, pos, fields, length, utf16(no), KeyNo, sameNo, DicFieldAll);
}

int16_t Btr_FindPrefixAll(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term)
{
    // The term is narrowed without JE and looked up through the Midashi key alone.
    return lookUp(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, cp932::narrow(utf16(term)), KeyMidashi,
                  midashiStartsWithKey, DicFieldAll);
}

int16_t Btr_FindPrefixAllNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &term)
{
    return lookUp(mdlbtr_detail::dllqv5().getNext, pos, fields, length, cp932::narrow(utf16(term)), KeyMidashi,
                  midashiStartsWithKey, DicFieldAll);
}
