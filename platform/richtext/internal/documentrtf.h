#pragma once
// Inside the box only: the RTF of a whole document made as it goes.

#include "platform/richtext/docformat.h"

#include <QByteArrayView>

#include <functional>

class QTextDocument;

namespace richtext {

// The RTF is handed on in pieces of about this many bytes.
constexpr qsizetype kRtfPieceBytes = qsizetype(1) << 16;

// Takes a piece of RTF; false: no more.
using RtfPiece = std::function<bool(QByteArrayView piece)>;

// Stretches of text the walk that gathers the tables passes between two turns.
constexpr int kRtfTurnStretches = 1 << 14;

// The bytes writeRtf makes of fragmentOf(doc, 0, its end), made from the document in two walks over it
// (the tables, then the text), and handed to piece in order. Neither the runs nor the bytes are ever
// held whole: a document of millions of runs took hundreds of megabytes for its run records and its RTF
// before a byte was written. The first walk, before any piece, calls turn (when given) every
// kRtfTurnStretches stretches: a second for two million runs. False when piece or turn answered false.
bool writeDocumentRtf(const QTextDocument &doc, const DefaultFont &defaults, const QString &defaultFontName,
                      const RtfPiece &piece, const std::function<bool()> &turn = {});

}  // namespace richtext
