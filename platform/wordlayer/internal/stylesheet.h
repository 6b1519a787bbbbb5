#pragma once
// The character formats that styles give a run before its own properties: the document defaults, the
// paragraph style and the run's character style, each with the styles it is based on.

#include "platform/wordlayer/charformat.h"

#include <pugixml.hpp>

#include <QByteArray>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace wordlayer {

class MemoryBudget;

class StyleSheet {
public:
    // A missing or unreadable styles part leaves only built-in defaults: the document still opens. The
    // styles are listed by the names the parsed part holds, never copied; the list and the formats made
    // from it later are counted in budget (when given), which the document's open then asks.
    void load(const QByteArray &stylesXml, MemoryBudget *budget = nullptr);

    // The format a run starts from; empty ids mean the default styles.
    CharFormat baseFormat(std::string_view paragraphStyle, std::string_view runStyle) const;

private:
    struct Style {
        std::string_view basedOn;
        pugi::xml_node rPr;
    };
    const Style *find(std::string_view id) const;
    void applyChain(const Style *style, CharFormat &format) const;

    pugi::xml_document m_xml;
    std::string m_prefix;
    std::map<std::string_view, Style, std::less<>> m_styles;  // by their ids in m_xml
    pugi::xml_node m_defaults;
    const Style *m_defaultParagraphStyle = nullptr;
    // By the styles the ids name (null: none), so that a long id is held once, by the part.
    mutable std::map<std::pair<const Style *, const Style *>, CharFormat> m_cache;
    MemoryBudget *m_budget = nullptr;
};

}  // namespace wordlayer
