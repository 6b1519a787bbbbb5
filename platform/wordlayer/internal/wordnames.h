#pragma once
// Qualified names of the WordprocessingML elements and attributes the layer reads, spelled with the
// prefix the document binds to the main namespace (almost always "w"), so that a match is one string
// comparison.

#include <pugixml.hpp>

#include <string>

namespace wordlayer {

struct WordNames {
    // Empty when root is not the element local ("document", "styles") of the main namespace.
    static std::string prefixOf(const pugi::xml_node &root, const char *local);
    explicit WordNames(const std::string &prefix = "w");

    bool is(const pugi::xml_node &n, const std::string &name) const { return name == n.name(); }

// One list of names, packed by hand.
// clang-format off
#define WORDLAYER_NAMES(X)                                                                              \
    X(document) X(body) X(p) X(pPr) X(tbl) X(tr) X(tc) X(sdt) X(sdtContent) X(customXml) X(hyperlink)    \
    X(smartTag) X(ins) X(del) X(moveTo) X(moveFrom) X(fldSimple) X(dir) X(bdo) X(r) X(rPr) X(t)         \
    X(delText) X(instrText) X(delInstrText) X(fldChar) X(tab) X(ptab) X(br) X(cr) X(noBreakHyphen)      \
    X(softHyphen) X(rStyle) X(pStyle) X(rFonts) X(b) X(i) X(color) X(position) X(sz) X(u) X(vertAlign)  \
    X(styles) X(style) X(basedOn) X(docDefaults) X(rPrDefault) X(val) X(type) X(ascii) X(hAnsi)         \
    X(eastAsia) X(fldCharType) X(themeColor) X(themeTint) X(themeShade) X(asciiTheme) X(hAnsiTheme)     \
    X(eastAsiaTheme) X(styleId) X(gridSpan) X(tcPr) X(vMerge) X(jc) X(ruby) X(rubyBase)
// clang-format on
#define WORDLAYER_DECLARE(name) std::string name;
    WORDLAYER_NAMES(WORDLAYER_DECLARE)
#undef WORDLAYER_DECLARE
    std::string prefix;
};

}  // namespace wordlayer
