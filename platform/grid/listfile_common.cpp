// Names of cell types and colours in list files.

#include "platform/grid/internal/listfile_p.h"

namespace grid {

namespace listfile {

struct TypeName {
    CellType type;
    const char *name;
};
// These are the type names as written in list files; each type appears once and both lookups scan
// this table.
constexpr TypeName kTypeNames[] = {
    {CellType::Edit, "edit"},     {CellType::Integer, "integer"}, {CellType::Static, "static"},
    {CellType::Button, "button"}, {CellType::Combo, "combo"},     {CellType::CheckBox, "check"},
};

QString typeName(CellType type)
{
    for (const TypeName &t : kTypeNames)
        if (t.type == type) return QLatin1String(t.name);
    // A type missing from the table gives an empty name.
    return {};
}

std::optional<CellType> typeFromName(const QString &name)
{
    // Names must match exactly, case included; an unknown name gives no type.
    for (const TypeName &t : kTypeNames)
        if (name == QLatin1String(t.name)) return t.type;
    return std::nullopt;
}

QString colorName(const Rgb &c)
{
    // Each channel is two lowercase hex digits, so red 255, green 8, blue 0 gives "#ff0800".
    return QStringLiteral("#%1%2%3")
        .arg(c.red, 2, 16, QLatin1Char('0'))
        .arg(c.green, 2, 16, QLatin1Char('0'))
        .arg(c.blue, 2, 16, QLatin1Char('0'));
}

std::optional<Rgb> colorFromName(const QString &name)
{
    // Only "#" followed by six characters is accepted; hex digits of either case parse, so
    // "#FF0800" gives 0xFF0800 and then channels 255, 8 and 0 by shifting and truncating.
    if (name.size() != 7 || name[0] != QLatin1Char('#')) return std::nullopt;
    bool ok = false;
    const uint value = name.mid(1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return Rgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

}  // namespace listfile

}  // namespace grid
