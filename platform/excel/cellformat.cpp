// Cell texts as the sheet displays them.

#include "platform/excel/xlsbook_p.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace excel::detail {

QString numberText(double value)
{
    // Infinity and NaN both show as the error text #NUM!.
    if (!std::isfinite(value)) return QStringLiteral("#NUM!");
    if (value == 0) return QStringLiteral("0");  // also -0
    // A whole number below 1e21 prints in plain digits, the double's exact decimal value.
    if (std::trunc(value) == value && std::fabs(value) < 1e21) {
        char buffer[32];
        const int n = std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return QString::fromLatin1(buffer, n);
    }
    char buffer[64];
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // 0.1 gives "0.1".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer, end - buffer);
}

namespace {

const QRegularExpression kDate(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})$)"));
const QRegularExpression kTime(QStringLiteral(R"(^(\d{2}):(\d{2}):(\d{2})$)"));
const QRegularExpression kDateTime(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$)"));

int number(const QRegularExpressionMatch &m, int group) { return m.captured(group).toInt(); }

}  // namespace

QString dateText(const QString &isoText)
{
    const auto m = kDate.match(isoText);
    if (!m.hasMatch()) return isoText;
    // number() drops leading zeros, so a month 03 and a day 05 come out as 3 and 5.
    return QStringLiteral("%1/%2/%3").arg(number(m, 1)).arg(number(m, 2)).arg(number(m, 3));
}

QString timeText(const QString &isoText)
{
    const auto m = kTime.match(isoText);
    if (!m.hasMatch()) return isoText;
    // Only the hour loses its leading zero: 09:05:07 becomes 9:05:07.
    return QStringLiteral("%1:%2:%3").arg(number(m, 1)).arg(m.captured(2), m.captured(3));
}

QString dateTimeText(const QString &isoText)
{
    const auto m = kDateTime.match(isoText);
    if (!m.hasMatch()) return isoText;
    // The hour loses its leading zero and the seconds are dropped.
    return QStringLiteral("%1/%2/%3 %4:%5")
        .arg(number(m, 1))
        .arg(number(m, 2))
        .arg(number(m, 3))
        .arg(number(m, 4))
        .arg(m.captured(5));
}

// Any code not listed here, including 0x2A, shows as #N/A.
QString errorText(uint8_t code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

}  // namespace excel::detail
