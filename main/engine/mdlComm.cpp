#include "main/engine/mdlComm.h"

#include "main/config/config.h"
#include "platform/cp932/width.h"

QString Comm_ConvWidth(const MainConfig &config, const QString &text)
{
    if (config.gstrJE() != u"日本語") return text;
    // The placeholder dance around the tildes is not needed: the width table itself leaves "～" and "~"
    // alone, and a placeholder would turn a "麋" of the text into a tilde.
    const std::u16string_view view(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
    const std::u16string converted = config.gstrZenHan() == u"半角" ? cp932::narrow(view) : cp932::widen(view);
    return QString::fromStdU16String(converted);
}

QString Comm_LangFlag(const MainConfig &config)
{
    return config.gstrJE() == u"英語" ? QStringLiteral("1") : QStringLiteral("0");
}

bool Comm_NotTrue(const QString &text) { return text != u"TRUE"; }
