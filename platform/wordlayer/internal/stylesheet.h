#pragma once
// The character formats that styles give a run before its own properties: the document defaults, the
// paragraph style and the run's character style, each with the styles it is based on.

#include "platform/wordlayer/charformat.h"

#include <pugixml.hpp>

#include <QByteArray>

#include <map>
#include <string>

namespace wordlayer {

class StyleSheet {
public:
    // A missing or unreadable styles part leaves only built-in defaults: the document still opens.
    void load(const QByteArray &stylesXml);

    // The format a run starts from; empty ids mean the default styles.
    CharFormat baseFormat(const std::string &paragraphStyle, const std::string &runStyle) const;

private:
    struct Style {
        std::string basedOn;
        pugi::xml_node rPr;
    };
    void applyChain(const std::string &id, CharFormat &format) const;

    pugi::xml_document m_xml;
    std::string m_prefix;
    std::map<std::string, Style> m_styles;
    pugi::xml_node m_defaults;
    std::string m_defaultParagraphStyle;
    mutable std::map<std::pair<std::string, std::string>, CharFormat> m_cache;
};

}  // namespace wordlayer
