#pragma once
// RTF reader for what common producers write: font and colour tables, code pages (\ansicpg, \fcharset,
// \cpg) with \'xx pairs and raw double-byte characters, \uN with its fallback (\ucN), character formats
// (\b \i \ul \ulnone \cf \fs \f \up \dn \super \sub \nosupersub \plain, and \ab \ai \aul \aulnone for
// the kind of text that \loch, \hich or \dbch names), paragraphs (\par \line \pard \ql \qr \qc) and \tab;
// destinations it does not show (\*\..., \pict, \info, \stylesheet, headers, ...) are skipped, \bin data
// included. Input is untrusted: nesting is bounded, numbers are clamped, a truncated file yields what
// was read, and nothing depends on the input for its stack depth.

#include "platform/richtext/richcontent.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace richtext {

// Groups nested deeper are read as part of the group at this depth (the document's own group is 1).
constexpr int kMaxRtfGroupDepth = 256;

struct RtfReadResult {
    RichFragment fragment;
    bool isRtf = false;      // the input starts with "{\rtf" (after blanks); otherwise nothing was read
    bool truncated = false;  // the input ended inside a group
    // The entries of the font and colour tables, which the reader held while it read.
    int64_t fonts = 0;
    int64_t colors = 0;
};

// True when input starts with "{\rtf", blanks before it allowed.
bool looksLikeRtf(std::string_view input);

// fallbackFontName names text for which the file gives no font.
RtfReadResult readRtf(std::string_view input, const QString &fallbackFontName);
// The same, calling between after each kRtfReadStepBytes of the input read, so that a window takes input
// while a long file is read; nothing when between answered false (the reading ends there).
constexpr std::size_t kRtfReadStepBytes = std::size_t(1) << 20;
std::optional<RtfReadResult> readRtf(std::string_view input, const QString &fallbackFontName,
                                     const std::function<bool()> &between);

// The same reading, the fragment handed over in pieces as it is read, so that it is never held whole:
// take gets a piece after each kRtfReadStepBytes of the input and, last true, the rest. Each piece's
// first paragraph continues the last paragraph of the piece before, and every paragraph but a piece's
// last ends in it: the pieces inserted one after the other, each paragraph taking its alignment from
// the piece that ends it and the last paragraph from the last piece, give the document the whole
// fragment gives. The result holds no fragment. Nothing when take answered false (the reading ends
// there).
using RtfPieceTaker = std::function<bool(RichFragment piece, bool last)>;
std::optional<RtfReadResult> readRtfInPieces(std::string_view input, const QString &fallbackFontName,
                                             const RtfPieceTaker &take);

}  // namespace richtext
