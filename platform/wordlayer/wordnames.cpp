/*
 * Finds the prefix a Word document's root element uses for the main WordprocessingML namespace,
 * taking either of two namespace URIs, and builds each qualified element name from that prefix.
 */
#include "platform/wordlayer/internal/wordnames.h"

#include <cstring>

namespace wordlayer {

namespace {
constexpr const char *kMainNamespaces[] = {
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    "http://purl.oclc.org/ooxml/wordprocessingml/main",
};
}

std::string WordNames::prefixOf(const pugi::xml_node &root, const char *expectedLocal)
{
    const std::string name = root.name();
    const size_t colon = name.find(':');
    const std::string prefix = colon == std::string::npos ? std::string() : name.substr(0, colon);
    const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
    // A root with no prefix, or whose local name differs, yields an empty prefix; a default
    // namespace is not checked.
    if (local != expectedLocal || prefix.empty()) return {};
    const pugi::xml_attribute ns = root.attribute(("xmlns:" + prefix).c_str());
    for (const char *uri : kMainNamespaces)
        if (std::strcmp(ns.value(), uri) == 0) return prefix;
    return {};
}

WordNames::WordNames(const std::string &prefix_) : prefix(prefix_)
{
// Each name listed by WORDLAYER_NAMES gets a member holding the qualified form: prefix "w" and
// name x give "w:x".
#define WORDLAYER_DEFINE(name) name = prefix + ":" #name;
    WORDLAYER_NAMES(WORDLAYER_DEFINE)
#undef WORDLAYER_DEFINE
}

}  // namespace wordlayer
