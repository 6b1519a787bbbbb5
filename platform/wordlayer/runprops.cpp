/*
 * Reads and writes the character formatting kept in a run's properties element of a pugixml tree.
 * readRunProperties walks that element's children and updates a CharFormat field by field, leaving
 * untouched any field it finds no element for, so a caller can start from a base format and lay
 * direct formatting over it. The writers work the other way: ensureRunProperties gives a run its
 * properties element, and each writer finds its child element or inserts one at the place kOrder
 * gives it, so the children stay in that order. writeFormat writes every field of a CharFormat in
 * one pass.
 */
#include "platform/wordlayer/internal/runprops.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace wordlayer {

namespace {

// The order of the children of w:rPr; a new element goes before the first sibling that comes later.
constexpr const char *kOrder[] = {
    "rStyle",
    "rFonts",
    "b",
    "bCs",
    "i",
    "iCs",
    "caps",
    "smallCaps",
    "strike",
    "dstrike",
    "outline",
    "shadow",
    "emboss",
    "imprint",
    "noProof",
    "snapToGrid",
    "vanish",
    "webHidden",
    "color",
    "spacing",
    "w",
    "kern",
    "position",
    "sz",
    "szCs",
    "highlight",
    "u",
    "effect",
    "bdr",
    "shd",
    "fitText",
    "vertAlign",
    "rtl",
    "cs",
    "em",
    "lang",
    "eastAsianLayout",
    "specVanish",
    "oMath",
    "rPrChange",
};

// Matches by local name, so any prefix works. For example, "w:sz" gives 23, since rStyle is 0. A
// name not in the table gives 40, the table's size, which sorts it after every known element.
int orderOf(std::string_view qualified)
{
    const size_t colon = qualified.find(':');
    const std::string_view local = colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
    for (size_t i = 0; i < std::size(kOrder); ++i)
        if (local == kOrder[i]) return static_cast<int>(i);
    return static_cast<int>(std::size(kOrder));  // unknown: after everything we know
}

// A toggle with no val attribute is on. Only "0", "false" and "off" turn it off, so any other
// value, such as "1" or "true", reads as on.
bool onOff(const pugi::xml_node &n, const WordNames &w)
{
    const pugi::xml_attribute val = n.attribute(w.val.c_str());
    if (!val) return true;
    const std::string_view v = val.value();
    return !(v == "0" || v == "false" || v == "off");
}

// Returns an existing child of that exact qualified name. Otherwise the new child goes before the
// first element sibling with a higher order. For example, adding color (18) to children b (2) and
// sz (23) places it between them. With no later sibling, it is appended. Siblings of equal order
// are not passed.
pugi::xml_node ensureChild(pugi::xml_node rPr, const std::string &name)
{
    if (pugi::xml_node existing = rPr.child(name.c_str())) return existing;
    const int order = orderOf(name);
    for (pugi::xml_node c = rPr.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && orderOf(c.name()) > order)
            return rPr.insert_child_before(name.c_str(), c);
    }
    return rPr.append_child(name.c_str());
}

// Overwrites the val attribute if there is one, and adds it otherwise.
void setVal(pugi::xml_node n, const WordNames &w, const char *value)
{
    pugi::xml_attribute a = n.attribute(w.val.c_str());
    if (!a) a = n.append_attribute(w.val.c_str());
    a.set_value(value);
}

// Writing "on" leaves the element with no val, which onOff reads as on.
void writeToggle(pugi::xml_node rPr, const WordNames &w, const std::string &name, bool on)
{
    pugi::xml_node n = ensureChild(rPr, name);
    // Stated even when off, so that a bold style cannot show through.
    if (on)
        n.remove_attribute(w.val.c_str());
    else
        setVal(n, w, "0");
}

// Nothing is written when both names are empty. fontName fills both ascii and hAnsi, and the
// far-east name fills eastAsia. An empty name leaves its own attributes as they were.
void writeFonts(pugi::xml_node rPr, const WordNames &w, const CharFormat &f)
{
    if (f.fontName.isEmpty() && f.fontNameFarEast.isEmpty()) return;
    pugi::xml_node n = ensureChild(rPr, w.rFonts);
    auto set = [&](const std::string &attr, const std::string &theme, const QString &value) {
        if (value.isEmpty()) return;
        n.remove_attribute(theme.c_str());  // a theme font would win over the name
        pugi::xml_attribute a = n.attribute(attr.c_str());
        if (!a) a = n.append_attribute(attr.c_str());
        a.set_value(value.toUtf8().constData());
    };
    set(w.ascii, w.asciiTheme, f.fontName);
    set(w.hAnsi, w.hAnsiTheme, f.fontName);
    set(w.eastAsia, w.eastAsiaTheme, f.fontNameFarEast);
}

void writeHalfPoints(pugi::xml_node rPr, const WordNames &w, const std::string &name, int value)
{
    // Sixteen bytes hold the decimal text of any int, sign included.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    setVal(ensureChild(rPr, name), w, text);
}

}  // namespace

// Later children overwrite what earlier ones set. Elements other than the eight handled here leave
// the format unchanged.
void readRunProperties(const pugi::xml_node &rPr, const WordNames &w, CharFormat &f)
{
    for (pugi::xml_node c = rPr.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = c.name();
        if (name == w.b) {
            f.bold = onOff(c, w);
        } else if (name == w.i) {
            f.italic = onOff(c, w);
        } else if (name == w.u) {
            // A u element with no val reads as "single".
            f.underline = underlineCodeOf(c.attribute(w.val.c_str()).as_string("single"));
        } else if (name == w.color) {
            const char *v = c.attribute(w.val.c_str()).value();
            // Only a value exactly six characters long can set a colour.
            if (std::strlen(v) == 6 && std::strcmp(v, "auto") != 0) {
                char *end = nullptr;
                const unsigned long rgb = std::strtoul(v, &end, 16);
                // The end pointer reaching the terminator means all six characters were hex
                // digits. For example, "FF8000" gives red 255, green 128 and blue 0. A
                // six-character value that is not all hex leaves the colour as it was.
                if (end && *end == '\0') f.color = qRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
            } else {
                // Any value of another length, "auto" or a missing val included, clears the
                // colour.
                f.color.reset();
            }
        } else if (name == w.vertAlign) {
            const std::string_view v = c.attribute(w.val.c_str()).value();
            // A missing or unknown value reads as the baseline.
            f.vertAlign = v == "superscript" ? VertAlign::Superscript
                          : v == "subscript" ? VertAlign::Subscript
                                             : VertAlign::Baseline;
        } else if (name == w.position) {
            f.positionHalfPoints = c.attribute(w.val.c_str()).as_int(0);
        } else if (name == w.sz) {
            const int size = c.attribute(w.val.c_str()).as_int(0);
            // Sizes outside 1 to 3276 half-points are ignored, and the earlier size stays.
            if (size > 0 && size <= 3276) f.sizeHalfPoints = size;
        } else if (name == w.rFonts) {
            // ascii wins over hAnsi. eastAsia is read on its own, whichever of those two was used.
            if (const char *a = c.attribute(w.ascii.c_str()).value(); *a)
                f.fontName = QString::fromUtf8(a);
            else if (const char *h = c.attribute(w.hAnsi.c_str()).value(); *h)
                f.fontName = QString::fromUtf8(h);
            if (const char *e = c.attribute(w.eastAsia.c_str()).value(); *e) f.fontNameFarEast = QString::fromUtf8(e);
        }
    }
}

pugi::xml_node ensureRunProperties(pugi::xml_node run, const WordNames &w)
{
    if (pugi::xml_node rPr = run.child(w.rPr.c_str())) return rPr;
    // A new properties element is made the run's first child, ahead of the run's content.
    return run.prepend_child(w.rPr.c_str());
}

void writeBold(pugi::xml_node rPr, const WordNames &w, bool on) { writeToggle(rPr, w, w.b, on); }

void writeItalic(pugi::xml_node rPr, const WordNames &w, bool on) { writeToggle(rPr, w, w.i, on); }

void writeUnderline(pugi::xml_node rPr, const WordNames &w, int code)
{
    // When underlineValue gives no text for the code, nothing is written, and any existing u
    // element stays as it was.
    const char *value = underlineValue(code);
    if (!value) return;
    setVal(ensureChild(rPr, w.u), w, value);
}

void writeColor(pugi::xml_node rPr, const WordNames &w, std::optional<QRgb> color)
{
    pugi::xml_node n = ensureChild(rPr, w.color);
    // A theme colour would override the value.
    n.remove_attribute(w.themeColor.c_str());
    n.remove_attribute(w.themeTint.c_str());
    n.remove_attribute(w.themeShade.c_str());
    // An empty colour is written as "auto", which readRunProperties reads back as cleared.
    if (!color) {
        setVal(n, w, "auto");
        return;
    }
    char text[8];
    // Uppercase hex. Eight bytes hold the six digits and the terminator.
    std::snprintf(text, sizeof text, "%02X%02X%02X", qRed(*color), qGreen(*color), qBlue(*color));
    setVal(n, w, text);
}

// Bold, italic, colour, underline and vertical alignment are always written. Position is written
// only when non-zero, size only when positive, and fonts only when named. A zero or empty value
// therefore leaves any existing element in place.
void writeFormat(pugi::xml_node rPr, const WordNames &w, const CharFormat &f)
{
    writeFonts(rPr, w, f);
    writeBold(rPr, w, f.bold);
    writeItalic(rPr, w, f.italic);
    writeColor(rPr, w, f.color);
    if (f.positionHalfPoints != 0) writeHalfPoints(rPr, w, w.position, f.positionHalfPoints);
    if (f.sizeHalfPoints > 0) writeHalfPoints(rPr, w, w.sz, f.sizeHalfPoints);
    // An underline value that isUnderlineCode rejects is written as code 1.
    writeUnderline(rPr, w, isUnderlineCode(f.underline) ? f.underline : 1);
    const char *vert = f.vertAlign == VertAlign::Superscript ? "superscript"
                       : f.vertAlign == VertAlign::Subscript ? "subscript"
                                                             : "baseline";
    // Written even for the baseline, so the run states its alignment outright.
    setVal(ensureChild(rPr, w.vertAlign), w, vert);
}

}  // namespace wordlayer
