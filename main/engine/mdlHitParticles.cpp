// The particle list and the English stem rule of the cell builders.
#include "main/engine/mdlHit.h"

#include <iterator>

namespace {

// Item 1 is the half-width space, item 2 the ideographic space. Order matters only for speed: every
// item is tested, and "の" answers before "のほか" with the same result.
constexpr const char16_t *kParticles[] = {
    u" ",    u"　",     u"。",   u"・",   u"か",   u"から", u"きり",   u"ぎり", u"くらい", u"ぐらい",
    u"こそ", u"さえ",   u"しか", u"すら", u"だけ", u"だの", u"で",     u"でも", u"と",     u"とも",
    u"など", u"等",     u"なり", u"に",   u"にて", u"の",   u"のほか", u"の他", u"の外",   u"のみ",
    u"は",   u"ばかり", u"へ",   u"ほど", u"まで", u"も",   u"や",     u"やら", u"より",   u"を",
};
static_assert(std::size(kParticles) == 40);

constexpr qsizetype kParticleWindow = 10;

bool isVowel(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
    case u'u': return true;
    default: return false;
    }
}

bool is(QChar c, char16_t lower) { return c.toLower().unicode() == lower; }

}  // namespace

void HitEngine::Hit_LoadParticles()
{
    QStringList particles;
    particles.reserve(std::size(kParticles));
    for (const char16_t *item : kParticles) particles << QString::fromUtf16(item);
    gcolParticles = std::move(particles);
}

bool HitEngine::Hit_IsParticleNext(int32_t position) const
{
    if (position < 1 || position > glngHitTextLen()) return false;
    const QStringView window = QStringView(text_).mid(position - 1, kParticleWindow);
    for (const QString &item : gcolParticles)
        if (window.startsWith(item)) return true;
    return false;
}

QString Hit_EnglishStem(const QString &word, const QString &hinshi)
{
    const qsizetype n = word.size();
    if (n <= 2 || hinshi == u"6") return word;
    const QChar last = word[n - 1];
    if (is(last, u'y')) return isVowel(word[n - 2]) ? word : word.left(n - 1);
    if (is(last, u'f')) {
        static const QStringList kDropF{u"1"_qs, u"2"_qs, u"3"_qs, u"7"_qs, u"8"_qs, u"9"_qs, u"0"_qs};
        return kDropF.contains(hinshi) ? word.left(n - 1) : word;
    }
    if (is(last, u'e') && (is(word[n - 2], u'i') || is(word[n - 2], u'f'))) return word.left(n - 2);
    if (is(last, u'e')) return word.left(n - 1);
    return word;
}
