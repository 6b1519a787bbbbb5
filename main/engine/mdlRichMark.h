#pragma once
// mdlRich (marks): clearing the marks of an earlier run from a document box and marking a hit in the
// style of its colour class. The box is any rich-text box model: the text window's document box, or
// one a run holds without a window.
//
// Styles come from the configuration: a class style is the palette colour gintClrIrowake(k), underline
// when gintUdlIrowake(k) is not 0 (the box knows one kind of underline), and only while
// gblnUseBoldItalic is set bold = gintBldIrowake(k) and italic = gintItcIrowake(k) not 0. Clearing
// gives black without underline and, only while gblnUseBoldItalic is set, no bold or italic; otherwise
// bold and italic of the document stay.

#include "platform/richtext/richtextbox.h"

#include <cstdint>
#include <functional>
#include <vector>

class HitEngine;
class MainConfig;

// The box's selection to the cleared style.
void Rich_ClearSelFont(const MainConfig &config, richtext::RichTextBox &box);
// Selects the whole text of the box (start 0, its length) and clears it.
void Rich_ClearAllFont(const MainConfig &config, richtext::RichTextBox &box);

// The class style of IrowakeId k (0 to 3) as a format change; another k changes nothing.
richtext::CharStyle Rich_ClassStyle(const MainConfig &config, int16_t irowakeId);
// The class style of IrowakeId k (0 to 3) on the box's selection; another k changes nothing.
void Rich_SetClassStyle(const MainConfig &config, richtext::RichTextBox &box, int16_t irowakeId);

// Marks the current hit of engine: selects it in the box (from its start + glngSelOffset - 1, for the
// length of its surface; a term check changes no length, so no shift), classifies and counts it
// (Hit_ClassifyHit, which gets the selection's RTF copied into the hit buffer's rtbOrgRTF when it
// compares formats) and gives the selection the class style. The selection is left on the hit.
// Returns the class.
//   glngSelOffset: where the scanned text begins in the box (0-based).
int16_t Rich_MarkHit(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset);

// The marks of a whole run put into the box at once: markHit classifies and counts each hit as
// Rich_MarkHit does (the hit's RTF copied for the format comparison only when it takes place) and
// keeps its range and class; flush merges every kept style into the box in one edit and leaves the
// last hit selected, as marking them one by one would have. The hits of a run never overlap, and a
// hit's classification reads its own span only, so the document ends the same.
class Rich_MarkBatch {
public:
    Rich_MarkBatch(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset);
    Rich_MarkBatch(const Rich_MarkBatch &) = delete;
    Rich_MarkBatch &operator=(const Rich_MarkBatch &) = delete;
    ~Rich_MarkBatch() { flush(); }

    int16_t markHit();
    // `between`, when given, runs after each slice of a few thousand hits (a window's pump), so that the
    // window answers while a long run's marks go in; each slice is an edit of its own.
    void flush(const std::function<void()> &between = {});

private:
    HitEngine &engine_;
    richtext::RichTextBox &box_;
    int32_t selOffset_;
    std::vector<richtext::CharStyle> styles_;
    std::vector<richtext::StyledRange> ranges_;
};
