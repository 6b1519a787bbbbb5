#pragma once
// The pieces of mdlBtr's look-ups that its headword growth shares: field decoding, the case-blind
// comparison, the headword check and the narrowed key. Not for callers of the wrappers.

#include "common/mdlBtr.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>

namespace mdlbtr_detail {

// One record field: the bytes before its first NUL, or the whole field when it has none, decoded
// from code page 932 into out (its own buffer when nothing shares it).
void decodeField(QString &out, const char *bytes, std::size_t width);
// A one-byte code field.
void decodeCode(QString &out, const char (&field)[1]);
// Equal when each pair of characters is equal or equal lower-cased.
bool sameIgnoringCase(QStringView a, QStringView b);
// The record's JE & Midashi against the key, whole or (prefix) cut to the key's length.
bool headwordMatches(const DicFields &record, std::u16string_view key, bool prefix);
// je & term narrowed as the key-5 look-ups narrow it.
std::u16string narrowKey(const QString &term, const QString &je, BtrTilde tilde = BtrTilde::Placeholder);

}  // namespace mdlbtr_detail
