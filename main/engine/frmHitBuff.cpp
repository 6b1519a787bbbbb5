/*
 * Keeps a hidden grid of candidate records for one headword and language. The constructor captions
 * one column per CandidateColumn and stores each column's index by looking up its caption.
 * Hit_LoadCandidates fills a row per record that Btr_FindByMidashi matches, gives each row the
 * 優先順位 key from Hit_KindSortKey, then looks up the row's standard records by its number.
 * Hit_PickCandRow then picks the row to use from what the load left.
 */
#include "main/engine/frmHitBuff.h"

#include "common/mdlBtr.h"
#include "common/mdlSpr.h"

#include <iterator>

namespace {

// One caption per CandidateColumn in enum order; candidateCaption indexes it by the enum's value,
// and the static_assert keeps the count at kCandidateColumns.
constexpr const char16_t *kCaptions[kCandidateColumns] = {
    u"見出し語",         u"日英",       u"標準表記番号",   u"表記種別", u"品詞",           u"書式種別",
    u"書式付き見出し語", u"日標",       u"日標品詞",       u"日標書式", u"日標書式見出し", u"英標",
    u"英標品詞",         u"英標書式",   u"英標書式見出し", u"英標２",   u"英標２品詞",     u"英標２書式",
    u"英標２書式見出し", u"分野・出典", u"優先順位",
};
static_assert(std::size(kCaptions) == kCandidateColumns);

}  // namespace

QString candidateCaption(CandidateColumn column) { return QString::fromUtf16(kCaptions[static_cast<int>(column)]); }

frmHitBuff::frmHitBuff()
{
    vaSpread1.setMaxCols(kCandidateColumns);
    // Grid columns count from 1, so caption i goes to column i + 1; the indices are then found by
    // caption, not assumed.
    for (int i = 0; i < kCandidateColumns; ++i) vaSpread1.setCaption(i + 1, QString::fromUtf16(kCaptions[i]));
    for (int i = 0; i < kCandidateColumns; ++i) cols_[i] = Spr_FindCol(vaSpread1, QString::fromUtf16(kCaptions[i]));
}

// Swaps kinds 1 and 2 and passes any other kind unchanged: 0 gives 0, 1 gives 2, 2 gives 1.
QString Hit_KindSortKey(const QString &kind)
{
    if (kind == u"1") return QStringLiteral("2");
    if (kind == u"2") return QStringLiteral("1");
    return kind;
}

int32_t Hit_PickCandRow(frmHitBuff &buff, int32_t gobiLength)
{
    const int32_t rows = buff.vaSpread1.maxRows();
    if (rows == 0) return 0;
    // A positive gobiLength takes row 1 without checking its kind and without setting glngCandRow.
    if (gobiLength > 0) return 1;
    // Otherwise the first row of kind 0, 1 or 2 is taken and stored; when none has such a kind the
    // answer is 0 and glngCandRow keeps its earlier value.
    for (int32_t row = 1; row <= rows; ++row) {
        const QString kind = buff.cand(CandidateColumn::Typ, row);
        if (kind == u"0" || kind == u"1" || kind == u"2") {
            buff.glngCandRow = row;
            return row;
        }
    }
    return 0;
}

namespace {

using C = CandidateColumn;

// One standard lookup: the je and typ keys of the record, and the four columns that get its
// headword, part of speech, tag flag and tagged headword.
struct StandardLookUp {
    const char16_t *je;
    const char16_t *typ;
    C midashi, hinshi, tagFlg, tag;
    bool bunya;  // the entry's field/source comes from its Japanese standard record
};

// Three lookups per row: je 0 and typ 0 into the JaStd columns, je 1 and typ 0 into EnStd, je 1
// and typ 2 into EnStd2.
constexpr StandardLookUp kStandards[] = {
    {u"0", u"0", C::JaStd, C::JaStdHinshi, C::JaStdTagFlg, C::JaStdTag, true},
    {u"1", u"0", C::EnStd, C::EnStdHinshi, C::EnStdTagFlg, C::EnStdTag, false},
    {u"1", u"2", C::EnStd2, C::EnStd2Hinshi, C::EnStd2TagFlg, C::EnStd2Tag, false},
};

}  // namespace

bool Hit_LoadCandidates(frmHitBuff &buff, PosBlock &pos, const QString &headword, const QString &je)
{
    grid::GridModel &grid = buff.vaSpread1;
    // Earlier candidates are cleared first, so a headword with no record leaves an empty grid and
    // a false answer.
    grid.setMaxRows(0);
    // Only the fields the candidate rows take are decoded: the loads run at every hit.
    constexpr DicFieldMask kCandidateFields = DicFieldMidashi | DicFieldJE | DicFieldNo | DicFieldTyp | DicFieldHinshi |
                                              DicFieldTagMidashiFlg | DicFieldTagMidashi;
    constexpr DicFieldMask kStandardFields =
        DicFieldMidashi | DicFieldHinshi | DicFieldTagMidashiFlg | DicFieldTagMidashi | DicFieldBunya;
    DicFields fields;
    int16_t length = 0;
    // Status 0 means a record was found; reading goes on until the first nonzero status.
    int16_t status = Btr_FindByMidashi(pos, fields, length, headword, je, kCandidateFields);
    while (status == 0) {
        const int32_t row = grid.maxRows() + 1;
        // When the grid refuses to grow, reading stops and the rows filled so far stay.
        if (!grid.setMaxRows(row)) break;
        const auto set = [&](C column, const QString &value) { grid.setValue(buff.col(column), row, value); };
        set(C::Midashi, fields.Midashi);
        set(C::JE, fields.JE);
        set(C::StdNo, fields.No);
        set(C::Typ, fields.Typ);
        set(C::Hinshi, fields.Hinshi);
        set(C::TagFlg, fields.TagMidashiFlg);
        set(C::TagMidashi, fields.TagMidashi);
        set(C::Priority, Hit_KindSortKey(fields.Typ));
        status = Btr_FindByMidashiNext(pos, fields, length, headword, je, kCandidateFields);
    }
    const int32_t rows = grid.maxRows();
    // The standard lookups start only once the headword reading has ended, since both use the same
    // pos and fields.
    for (int32_t row = 1; row <= rows; ++row) {
        const QString no = buff.cand(C::StdNo, row);
        for (const StandardLookUp &s : kStandards) {
            // A failed lookup leaves that set of columns empty for the row; the other lookups
            // still run.
            if (Btr_FindByNoTyp(pos, fields, length, QString::fromUtf16(s.je), no, QString::fromUtf16(s.typ),
                                kStandardFields) != 0)
                continue;
            grid.setValue(buff.col(s.midashi), row, fields.Midashi);
            grid.setValue(buff.col(s.hinshi), row, fields.Hinshi);
            grid.setValue(buff.col(s.tagFlg), row, fields.TagMidashiFlg);
            grid.setValue(buff.col(s.tag), row, fields.TagMidashi);
            if (s.bunya) grid.setValue(buff.col(C::Bunya), row, fields.Bunya);
        }
    }
    // True when at least one candidate row was stored.
    return rows > 0;
}
