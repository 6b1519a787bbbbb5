#pragma once
// mdlPrn: the print set-up of the list windows' printouts, and the filling of a header template.

#include "platform/grid/gridmodel.h"

#include <QString>
#include <QStringList>

// Gives the grid the print settings of a list printout: half-inch margins, job "印刷ジョブ", the header
// and footer (header codes), the stop question "印刷を中止しますか?", captions, row numbers, grid lines,
// border and header shading printed, black and white, every page from page 1, the whole grid up to its
// row and column counts, landscape. A caller may change single settings afterwards.
void Prn_Setup(grid::GridModel &grid, const QString &header, const QString &footer);

// The template with its k-th "?" replaced by values[k], in one pass: each value is escaped so that it
// prints literally (a "/" or a "?" in a path stays as it is, and a line break prints as a blank), and no
// value can take another's place. "" when the template is empty or its marks and the values differ in
// number, so that a template and its callers cannot drift apart unnoticed.
QString Prn_FillTemplate(const QString &templ, const QStringList &values);
