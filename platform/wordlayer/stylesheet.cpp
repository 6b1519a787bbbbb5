/*
 * Parses a styles part once and then answers the base character format for a pair of paragraph
 * style and run style. load clears all state, including the cache, so it must run before
 * baseFormat. It keeps each style's basedOn id and run-properties node in a map. baseFormat layers
 * the document defaults, then the paragraph style's chain, then the run style's chain, and
 * memoizes each pair in m_cache. When load was given a non-null MemoryBudget, new map and cache
 * entries are charged to it.
 */
#include "platform/wordlayer/internal/stylesheet.h"

#include "platform/wordlayer/internal/memorybudget.h"
#include "platform/wordlayer/internal/runprops.h"
#include "platform/wordlayer/internal/wordnames.h"

namespace wordlayer {

namespace {

// What the allocator and a map add to each entry: the tree's links and colour, the block's header.
constexpr int64_t kEntryBytes = 48;

// Estimates the heap a cached CharFormat holds beyond its own size: each non-empty font name
// counts one entry overhead plus two bytes per unit of capacity. A name of capacity 8 adds 48 + 16
// = 64 bytes; an empty name adds nothing.
int64_t heldBy(const CharFormat &format)
{
    int64_t bytes = 0;
    for (const QString *name : {&format.fontName, &format.fontNameFarEast})
        if (!name->isEmpty()) bytes += kEntryBytes + static_cast<int64_t>(name->capacity()) * 2;
    return bytes;
}

}  // namespace

void StyleSheet::load(const QByteArray &stylesXml, MemoryBudget *budget)
{
    // The reset comes before any parse, so an empty or unreadable buffer leaves an empty sheet
    // with an empty prefix, and baseFormat then gives a default CharFormat.
    m_styles.clear();
    m_cache.clear();
    m_defaults = {};
    m_defaultParagraphStyle = nullptr;
    m_prefix.clear();
    m_budget = budget;
    if (stylesXml.isEmpty() || !m_xml.load_buffer(stylesXml.constData(), static_cast<size_t>(stylesXml.size()))) return;
    const pugi::xml_node root = m_xml.document_element();
    m_prefix = WordNames::prefixOf(root, "styles");
    // Without a prefix none of the names below can be built, so no style is read.
    if (m_prefix.empty()) return;
    const WordNames w(m_prefix);
    m_defaults = root.child(w.docDefaults.c_str()).child(w.rPrDefault.c_str()).child(w.rPr.c_str());
    for (pugi::xml_node s = root.child(w.style.c_str()); s; s = s.next_sibling(w.style.c_str())) {
        const std::string_view id = s.attribute(w.styleId.c_str()).value();
        // A style without a styleId cannot be referred to by basedOn or pStyle, so it is skipped.
        if (id.empty()) continue;
        // A repeated id replaces the earlier entry, so the last definition wins; only a newly
        // added key is charged to the budget.
        const auto [it, added] = m_styles.insert_or_assign(
            id, Style{s.child(w.basedOn.c_str()).attribute(w.val.c_str()).value(), s.child(w.rPr.c_str())});
        if (added && m_budget) m_budget->account(kEntryBytes + static_cast<int64_t>(sizeof(*it)));
        const std::string_view type = s.attribute(w.type.c_str()).value();
        // The default attribute is looked up under the root's own prefix joined with ":default".
        const std::string_view isDefault = s.attribute((m_prefix + ":default").c_str()).value();
        // When several paragraph styles claim to be the default, the last one seen wins.
        if (type == "paragraph" && (isDefault == "1" || isDefault == "true")) m_defaultParagraphStyle = &it->second;
    }
}

const StyleSheet::Style *StyleSheet::find(std::string_view id) const
{
    if (id.empty()) return nullptr;
    const auto it = m_styles.find(id);
    return it == m_styles.end() ? nullptr : &it->second;
}

// Collects the style and its basedOn ancestors, newest first, and then applies them from the
// farthest base inward so nearer styles override. For LoopA based on LoopB based on LoopA, the
// walk stops when LoopA reappears, leaving {LoopA, LoopB}; LoopB's italic is applied, then
// LoopA's.
void StyleSheet::applyChain(const Style *style, CharFormat &format) const
{
    // Base styles first; a cycle or an absurd depth stops the walk instead of the program.
    const Style *chain[32];
    int depth = 0;
    for (const Style *current = style; current && depth < 32; current = find(current->basedOn)) {
        bool seen = false;
        for (int k = 0; k < depth; ++k) seen |= chain[k] == current;
        if (seen) break;
        chain[depth++] = current;
    }
    const WordNames w(m_prefix);
    for (int k = depth - 1; k >= 0; --k) readRunProperties(chain[k]->rPr, w, format);
}

CharFormat StyleSheet::baseFormat(std::string_view paragraphStyle, std::string_view runStyle) const
{
    // An id that names no style gives nothing of its own, as none does, except that no paragraph style
    // stands for the default one.
    const Style *paragraph = paragraphStyle.empty() ? m_defaultParagraphStyle : find(paragraphStyle);
    // Unknown ids resolve to nullptr, so every unknown run style shares the cache entry of an
    // empty one.
    const auto key = std::make_pair(paragraph, find(runStyle));
    if (const auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    CharFormat format;
    // With no prefix nothing is read and a default CharFormat is cached.
    if (!m_prefix.empty()) {
        const WordNames w(m_prefix);
        readRunProperties(m_defaults, w, format);
        applyChain(key.first, format);
        applyChain(key.second, format);
    }
    const auto it = m_cache.emplace(key, format).first;
    // Reached only after a miss, so each pair of styles is charged once.
    if (m_budget) m_budget->account(kEntryBytes + static_cast<int64_t>(sizeof(*it)) + heldBy(format));
    return format;
}

}  // namespace wordlayer
