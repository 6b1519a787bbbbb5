#pragma once
// Inside the layer only: a main part parsed in steps. A 28 MB document.xml takes the parser half a
// second in one call, with no input taken; the children of its body are parsed in pieces instead, each
// appended to the body, which makes the very tree that one call makes.

#include <QByteArray>

#include <pugixml.hpp>

#include <functional>

namespace wordlayer {

// A piece holds about this much XML: some milliseconds of the parser.
constexpr qsizetype kParseStepBytes = 512 * 1024;

enum class StepParse { Done, Failed, Stopped };

// Parses bytes (UTF-8) into the empty xml as xml.load_buffer(bytes, options, encoding_utf8) does. The
// children of the root's body element (the root's prefix, ":body") are parsed in pieces of about
// stepBytes, between called after each piece but the last; a part whose body a light scan of the tags
// does not find, or one the parser refuses in pieces, is parsed whole. Failed when the parser refused
// the part (status, when given, says why); Stopped when between answered false, xml then holding part
// of the tree.
StepParse parseInSteps(pugi::xml_document &xml, const QByteArray &bytes, unsigned options,
                       const std::function<bool()> &between, qsizetype stepBytes = kParseStepBytes,
                       pugi::xml_parse_status *status = nullptr);

}  // namespace wordlayer
