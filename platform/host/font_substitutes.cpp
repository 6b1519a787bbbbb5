#include "platform/host/font_substitutes.h"

#include <QFont>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace host {

namespace {

// Full-width and ASCII spellings alike: both stand in documents and in the settings.
const std::array<std::pair<QString, QString>, 10> kSubstitutes{{
    {u"ＭＳ 明朝"_s, u"IPAMincho"_s},
    {u"MS Mincho"_s, u"IPAMincho"_s},
    {u"ＭＳ Ｐ明朝"_s, u"IPAPMincho"_s},
    {u"MS PMincho"_s, u"IPAPMincho"_s},
    {u"ＭＳ ゴシック"_s, u"IPAGothic"_s},
    {u"MS Gothic"_s, u"IPAGothic"_s},
    {u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s},
    {u"MS PGothic"_s, u"IPAPGothic"_s},
    {u"MS UI Gothic"_s, u"IPAPGothic"_s},
    {u"ＭＳ ＵＩ ゴシック"_s, u"IPAPGothic"_s},
}};

}  // namespace

void installFontSubstitutes()
{
    for (const auto &[name, installed] : kSubstitutes) QFont::insertSubstitution(name, installed);
    // The toolkit makes bold from the regular glyphs only below 64 pixels unless told otherwise: bold text
    // of 48 points and more was drawn regular. Read as each font is first drawn, so told before that.
    if (!qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_BOLD_LIMIT")) qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");
}

}  // namespace host
