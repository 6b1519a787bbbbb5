#include "platform/wordlayer/internal/stylesheet.h"

#include "platform/wordlayer/internal/runprops.h"
#include "platform/wordlayer/internal/wordnames.h"

#include <string_view>

namespace wordlayer {

void StyleSheet::load(const QByteArray &stylesXml)
{
    m_styles.clear();
    m_cache.clear();
    m_defaults = {};
    m_defaultParagraphStyle.clear();
    m_prefix.clear();
    if (stylesXml.isEmpty() || !m_xml.load_buffer(stylesXml.constData(), static_cast<size_t>(stylesXml.size()))) return;
    const pugi::xml_node root = m_xml.document_element();
    m_prefix = WordNames::prefixOf(root, "styles");
    if (m_prefix.empty()) return;
    const WordNames w(m_prefix);
    m_defaults = root.child(w.docDefaults.c_str()).child(w.rPrDefault.c_str()).child(w.rPr.c_str());
    for (pugi::xml_node s = root.child(w.style.c_str()); s; s = s.next_sibling(w.style.c_str())) {
        const std::string id = s.attribute(w.styleId.c_str()).value();
        if (id.empty()) continue;
        m_styles[id] = {s.child(w.basedOn.c_str()).attribute(w.val.c_str()).value(), s.child(w.rPr.c_str())};
        const std::string_view type = s.attribute(w.type.c_str()).value();
        const std::string_view isDefault = s.attribute((m_prefix + ":default").c_str()).value();
        if (type == "paragraph" && (isDefault == "1" || isDefault == "true")) m_defaultParagraphStyle = id;
    }
}

void StyleSheet::applyChain(const std::string &id, CharFormat &format) const
{
    // Base styles first; a cycle or an absurd depth stops the walk instead of the program.
    const Style *chain[32];
    int depth = 0;
    for (std::string current = id; !current.empty() && depth < 32;) {
        const auto it = m_styles.find(current);
        if (it == m_styles.end()) break;
        bool seen = false;
        for (int k = 0; k < depth; ++k) seen |= chain[k] == &it->second;
        if (seen) break;
        chain[depth++] = &it->second;
        current = it->second.basedOn;
    }
    const WordNames w(m_prefix);
    for (int k = depth - 1; k >= 0; --k) readRunProperties(chain[k]->rPr, w, format);
}

CharFormat StyleSheet::baseFormat(const std::string &paragraphStyle, const std::string &runStyle) const
{
    const auto key = std::make_pair(paragraphStyle, runStyle);
    if (const auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    CharFormat format;
    if (!m_prefix.empty()) {
        const WordNames w(m_prefix);
        readRunProperties(m_defaults, w, format);
        applyChain(paragraphStyle.empty() ? m_defaultParagraphStyle : paragraphStyle, format);
        applyChain(runStyle, format);
    }
    m_cache.emplace(key, format);
    return format;
}

}  // namespace wordlayer
