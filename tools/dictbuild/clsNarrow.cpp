// clsNarrow: narrowing with protected strings.

#include "tools/dictbuild/clsNarrow.h"

#include "platform/cp932/cp932.h"
#include "platform/cp932/width.h"

void clsNarrow::Add_NoChangeString(const QString &pmstrString) { protected_.append(pmstrString); }

void clsNarrow::KoteiMember_Clear() { protected_.clear(); }

QString clsNarrow::Conv_Narrow(const QString &pmstrOrg) const
{
    // The text is cut at the protected strings and only the pieces between them are narrowed: no
    // stand-in is ever put into the text, so a text that happens to hold one cannot be changed by it.
    QString out;
    out.reserve(pmstrOrg.size());
    qsizetype pieceStart = 0;
    const auto flushPiece = [&](qsizetype end) {
        if (end > pieceStart)
            out += QString::fromStdU16String(cp932::narrow(std::u16string_view(
                reinterpret_cast<const char16_t *>(pmstrOrg.utf16()) + pieceStart, size_t(end - pieceStart))));
    };
    for (qsizetype at = 0; at < pmstrOrg.size();) {
        const QString *match = nullptr;
        for (const QString &kept : protected_)
            if (!kept.isEmpty() && QStringView(pmstrOrg).mid(at).startsWith(kept)) {
                match = &kept;
                break;
            }
        if (!match) {
            ++at;
            continue;
        }
        flushPiece(at);
        out += *match;
        at += match->size();
        pieceStart = at;
    }
    flushPiece(pmstrOrg.size());
    return out;
}

std::unique_ptr<clsNarrow> Api_NarrowInit()
{
    auto narrow = std::make_unique<clsNarrow>();
    for (const char *code : {"\x81\x60", "\x81\x67", "\x81\x68"})
        narrow->Add_NoChangeString(QString::fromStdU16String(cp932::toUtf16(code)));
    return narrow;
}
