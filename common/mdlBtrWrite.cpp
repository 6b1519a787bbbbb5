/*
 * Turns dictionary fields into the fixed-width CP932 record the library stores, and inserts,
 * updates or deletes records through the library's entry points. Btr_Insert and Btr_Update convert
 * the fields with Btr_FieldsToRec first. Each write returns BtrManagerInactive when its library
 * entry point is missing.
 */
#include "common/mdlBtr.h"

#include "common/internal/mdlBtrLibrary.h"
#include "platform/cp932/cp932.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A code field holds exactly its characters; a NUL follows only when they leave room.
template <std::size_t N>
void putCode(char (&field)[N], const QString &text)
{
    const std::string bytes = cp932::fromUtf16(text.toStdU16String());
    // The field is blanked first, so the bytes after a short text are spaces. With N=4, "AB"
    // becomes 'A','B',NUL,space, while "ABCD" fills all four bytes with no NUL.
    std::memset(field, ' ', N);
    const std::size_t n = std::min(bytes.size(), N);
    std::memcpy(field, bytes.data(), n);
    if (n < N) field[n] = '\0';
}

// A text field always keeps its NUL: a reader cuts it there, and a field without one would run on
// into the next field.
template <std::size_t N>
void putText(char (&field)[N], const QString &text)
{
    const std::string bytes = cp932::fromUtf16(text.toStdU16String());
    // Only N-1 bytes are kept, cut at a character boundary so a two-byte character is not split.
    // With N=5, three single-byte characters followed by one two-byte character keep just the
    // first three, then NUL and a space.
    const std::string_view kept = cp932::cutAtCharBoundary(bytes, N - 1);
    std::memset(field, ' ', N);
    std::memcpy(field, kept.data(), kept.size());
    field[kept.size()] = '\0';
}

}  // namespace

void Btr_FieldsToRec(const DicFields &fields, DicRecord &record)
{
    putText(record.Midashi, fields.Midashi);
    putCode(record.JE, fields.JE);
    putCode(record.No, fields.No);
    putCode(record.Typ, fields.Typ);
    putCode(record.HideFlg, fields.HideFlg);
    putText(record.Hinshi, fields.Hinshi);
    putCode(record.TagMidashiFlg, fields.TagMidashiFlg);
    putText(record.TagMidashi, fields.TagMidashi);
    putText(record.Yomi, fields.Yomi);
    putText(record.ImgFiles, fields.ImgFiles);
    putText(record.Bunya, fields.Bunya);
    putText(record.Kaisetu, fields.Kaisetu);
}

int16_t Btr_Insert(PosBlock &pos, const DicFields &fields, int16_t length)
{
    const auto insert = mdlbtr_detail::dllqv5().insert;
    if (!insert) return BtrManagerInactive;
    // The length is checked before any conversion, so a bad length leaves the record unbuilt.
    if (length < DicFixedPartSize || length > DicRecordSize) return BtrBadLength;
    DicRecord record;
    Btr_FieldsToRec(fields, record);
    return static_cast<int16_t>(insert(pos.Bytes, &record, length));
}

int16_t Btr_Update(PosBlock &pos, const DicFields &fields)
{
    const auto update = mdlbtr_detail::dllqv5().update;
    if (!update) return BtrManagerInactive;
    DicRecord record;
    Btr_FieldsToRec(fields, record);
    // Unlike insert, the update call takes no length.
    return static_cast<int16_t>(update(pos.Bytes, &record));
}

int16_t Btr_Delete(PosBlock &pos)
{
    const auto remove = mdlbtr_detail::dllqv5().remove;
    if (!remove) return BtrManagerInactive;
    return static_cast<int16_t>(remove(pos.Bytes));
}
