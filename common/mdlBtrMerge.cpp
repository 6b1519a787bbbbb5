// mdlBtr: the entry-number reads and the record copy of DictMerge.

#include "common/mdlBtr.h"

#include "common/internal/mdlBtrLibrary.h"
#include "platform/cp932/cp932.h"

#include <optional>

namespace {

// Keys longer than this many bytes after CP932 encoding are refused with BtrKeyTooLong before the
// library is called.
constexpr std::size_t kMaxKeyBytes = 254;

// An entry number read as a whole number: blanks around it and one sign allowed, digits only.
std::optional<qint64> wholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    if (!trimmed.isEmpty() && (trimmed[0] == u'+' || trimmed[0] == u'-')) i = 1;
    // A bare sign leaves i equal to the size and is refused. Allowing at most 18 digits keeps
    // toLongLong below the qint64 limit, which has 19 digits. For example, " -42 " trims to "-42",
    // i becomes 1, and the loop checks only "42".
    if (i == trimmed.size() || trimmed.size() - i > 18) return std::nullopt;
    for (qsizetype k = i; k < trimmed.size(); ++k)
        if (trimmed[k] < u'0' || trimmed[k] > u'9') return std::nullopt;
    // The sign and digits were already checked, so the conversion cannot fail here.
    return trimmed.toLongLong();
}

int16_t rawRead(decltype(&DBIO_GetFirstExtKey) read, PosBlock &pos, DicRecord &record, int16_t &length,
                const QString &no)
{
    // A missing library entry point gives BtrManagerInactive instead of a call.
    if (!read) return BtrManagerInactive;
    const std::string key = cp932::fromUtf16(no.toStdU16String());
    // The length is tested on the encoded bytes, because a CP932 character may take two bytes: 200
    // two-byte characters make 400 bytes and are refused.
    if (key.size() > kMaxKeyBytes) return BtrKeyTooLong;
    return static_cast<int16_t>(read(pos.Bytes, &record, &length, key.c_str(), KeyNo));
}

int16_t checkedRead(decltype(&DBIO_GetFirstExtKey) read, PosBlock &pos, DicFields &fields, int16_t &length,
                    const QString &no)
{
    DicRecord record;
    const int16_t status = rawRead(read, pos, record, length, no);
    if (status != 0) return status;
    // The fields are filled before the range test, so the caller's fields hold the record even
    // when BtrOutOfRange comes back.
    Btr_RecToFields(record, fields);
    const std::optional<qint64> found = wholeNumber(fields.No), bound = wholeNumber(no);
    // A record whose No is below the asked number, or either number that is not a whole number,
    // gives BtrOutOfRange. For example, asking "120" and reading "95" fails because 95 < 120.
    if (!found || !bound || *found < *bound) return BtrOutOfRange;
    return 0;
}

}  // namespace

int16_t Btr_Create(const QString &path)
{
    const auto create = mdlbtr_detail::dllqv5().create;
    if (!create) return BtrManagerInactive;
    const std::u16string wide = path.toStdU16String();
    // A character that code page 932 lacks would reach the library as "?" and name another file.
    if (!cp932::canEncode(wide)) return BtrBadFileName;
    return static_cast<int16_t>(create(cp932::fromUtf16(wide).c_str()));
}

int16_t Btr_FindFromNo(PosBlock &pos, DicFields &fields, int16_t &length, const QString &no)
{
    return checkedRead(mdlbtr_detail::dllqv5().getFirst, pos, fields, length, no);
}

int16_t Btr_FindFromNoNext(PosBlock &pos, DicFields &fields, int16_t &length, const QString &no)
{
    return checkedRead(mdlbtr_detail::dllqv5().getNext, pos, fields, length, no);
}

// The raw reads skip the field conversion and the number test, and hand back the record exactly as
// the library gave it.
int16_t Btr_FindFromNoRaw(PosBlock &pos, DicRecord &record, int16_t &length, const QString &no)
{
    return rawRead(mdlbtr_detail::dllqv5().getFirst, pos, record, length, no);
}

int16_t Btr_FindFromNoNextRaw(PosBlock &pos, DicRecord &record, int16_t &length, const QString &no)
{
    return rawRead(mdlbtr_detail::dllqv5().getNext, pos, record, length, no);
}

int16_t Btr_InsertRaw(PosBlock &pos, const DicRecord &record, int16_t length)
{
    const auto insert = mdlbtr_detail::dllqv5().insert;
    if (!insert) return BtrManagerInactive;
    // The length must cover at least the fixed part and no more than a whole record; otherwise
    // BtrBadLength is returned and the library gets nothing.
    if (length < DicFixedPartSize || length > DicRecordSize) return BtrBadLength;
    return static_cast<int16_t>(insert(pos.Bytes, &record, length));
}
