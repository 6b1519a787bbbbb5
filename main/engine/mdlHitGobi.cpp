/*
 * Builds, on the first call of Hit_LoadGobi, one Japanese and one English table from
 * part-of-speech code to an ordered list of inflection endings, and hands out the list for a code.
 * family spells out one ending per letter, row joins such families with fixed endings, and plain
 * is a row without families. Both tables are function-local statics, so they are built once and
 * then only read.
 */
#include "main/engine/mdlHitGobi.h"

#include <QHash>

#include <initializer_list>

namespace {

using Table = QHash<QString, QStringList>;

// Each ending occurs once per row; the families below are spelled out at start-up so that a hit only
// copies a shared list (one call per hit, no string is built per call).
QStringList family(const char *letters, const char *suffix)
{
    QStringList out;
    // Each letter gives one entry, the letter followed by the suffix: letters "bc" with "ing" give
    // "bing" and "cing", the doubled final consonant of a stem such as "run" → "running".
    for (const char *c = letters; *c; ++c) out << QString(QChar(*c)) + QString::fromLatin1(suffix);
    return out;
}

// Every letter but a, e, i, o, u: the final consonants doubled before -ing and -ed.
constexpr const char *kConsonants = "bcdfghjklmnpqrstvwxyz";
// The same with i: comparison forms also double or turn y into i (biggest, happier).
constexpr const char *kConsonantsAndI = "bcdfghijklmnpqrstvwxyz";

QStringList row(std::initializer_list<QStringList> parts, std::initializer_list<const char16_t *> tail)
{
    QStringList out;
    // The families come before the fixed tail, so a doubled-consonant form such as "bing" is tried
    // before the bare "ing".
    for (const QStringList &p : parts) out << p;
    for (const char16_t *t : tail) out << QString::fromUtf16(t);
    return out;
}

QStringList plain(std::initializer_list<const char16_t *> endings) { return row({}, endings); }

Table japaneseTable()
{
    const QStringList suru = plain({u"しろ", u"する", u"すれ", u"せよ", u"さ", u"し", u"せ"});
    const QStringList zuru = plain({u"じろ", u"ずる", u"ずれ", u"ぜよ", u"じ", u"ぜ"});
    const QStringList da = plain({u"だっ", u"だろ", u"なら", u"だ", u"で", u"な", u"に"});
    // A code mapped to {} gives no endings. Codes 12 and 28 share the する list, 13 and 29 the ずる
    // list, and 14 and 16 the だ list.
    return Table{
        {QStringLiteral("10"), {}},
        {QStringLiteral("11"), {}},
        {QStringLiteral("12"), suru},
        {QStringLiteral("13"), zuru},
        {QStringLiteral("14"), da},
        {QStringLiteral("15"), plain({u"かっ", u"かろ", u"けれ", u"い", u"く"})},
        {QStringLiteral("16"), da},
        {QStringLiteral("21"), plain({u"よ", u"る", u"れ", u"ろ"})},
        {QStringLiteral("22"), plain({u"い", u"う", u"え", u"お", u"っ", u"わ"})},
        {QStringLiteral("23"), plain({u"い", u"か", u"き", u"く", u"け", u"こ"})},
        {QStringLiteral("24"), plain({u"る", u"れ", u"い", u"よ"})},
        {QStringLiteral("25"), plain({u"い", u"か", u"き", u"く", u"け", u"こ", u"っ"})},
        {QStringLiteral("26"), plain({u"い", u"が", u"ぎ", u"ぐ", u"げ", u"ご"})},
        {QStringLiteral("27"), plain({u"さ", u"し", u"す", u"せ", u"そ"})},
        {QStringLiteral("28"), suru},
        {QStringLiteral("29"), zuru},
        {QStringLiteral("30"), plain({u"た", u"ち", u"つ", u"っ", u"て", u"と"})},
        {QStringLiteral("31"), plain({u"な", u"に", u"ぬ", u"ね", u"の", u"ん"})},
        {QStringLiteral("32"), plain({u"ば", u"び", u"ぶ", u"べ", u"ぼ", u"ん"})},
        {QStringLiteral("33"), plain({u"ま", u"み", u"む", u"め", u"も", u"ん"})},
        {QStringLiteral("34"), plain({u"ら", u"り", u"る", u"れ", u"ろ", u"っ"})},
        {QStringLiteral("35"), {}},
    };
}

Table englishTable()
{
    const QStringList ing = family(kConsonants, "ing");
    const QStringList ed = family(kConsonants, "ed");
    // The i in this letter set gives "iest" and "ier", the forms where a final y turns into i
    // (happiest, happier).
    const QStringList est = family(kConsonantsAndI, "est");
    const QStringList er = family(kConsonantsAndI, "er");
    const QStringList nounEndings = plain({u"ies", u"ves", u"es", u"s"});
    // Codes 1 and 2 share the noun endings. Only code 0 adds "ly", and 6 has no endings.
    return Table{
        {QStringLiteral("1"), nounEndings},
        {QStringLiteral("2"), nounEndings},
        {QStringLiteral("3"), row({ing, ed}, {u"ied", u"ies", u"ves", u"ing", u"ed", u"es", u"s", u"d"})},
        {QStringLiteral("4"), row({ing, ed}, {u"ied", u"ies", u"ing", u"ed", u"es", u"s", u"d"})},
        {QStringLiteral("5"), row({est, er}, {u"est", u"er", u"st", u"r"})},
        {QStringLiteral("6"), {}},
        {QStringLiteral("7"), plain({u"es", u"s"})},
        {QStringLiteral("8"), row({est, er}, {u"est", u"ies", u"ves", u"es", u"er", u"st", u"s", u"r"})},
        {QStringLiteral("9"), row({ing, est, ed, er}, {u"ied", u"ies", u"ves", u"ing", u"est", u"er", u"st", u"ed",
                                                       u"es", u"s", u"d", u"r"})},
        {QStringLiteral("0"), row({ing, est, ed, er}, {u"ied", u"ies", u"ves", u"ing", u"est", u"er", u"st", u"ed",
                                                       u"es", u"ly", u"s", u"d", u"r"})},
    };
}

}  // namespace

void Hit_LoadGobi(QStringList &list, const QString &je, const QString &hinshi, const QString & /*typ*/)
{
    // C++ guarantees each static is initialised once, on the first call, even when several threads
    // call at the same time.
    static const Table japanese = japaneseTable();
    static const Table english = englishTable();
    const Table &table = je == u"0" ? japanese : english;
    // The list is replaced, not appended to. QHash::value returns an empty QStringList for a code
    // the table lacks.
    list = table.value(hinshi);
}
