#pragma once
// Writing the detail pages of one entry into the install folder: 詳細.htm (the frameset),
// frame-top.htm, frame-left.htm and, for an entry with figures, frame-right.htm and frame-img.htm.
// The pages are Shift-JIS with CR LF line ends; they call kd4next.js, left.js and right.js.

#include "tools/detailpage/entry_gather.h"

// Writes the pages of record; mode 0 lays them out Japanese-to-English, any other value
// English-to-Japanese. Notations, variant lists, Bunya, Yomi and Kaisetu go into the pages as they are
// (their markup is meant to take effect); paths and figure names are escaped. Changes JMidashi,
// EMidashi, JIhyouki and EIhyouki of record as they are shown. Returns 0, or -1 when a page cannot be
// written (pages written before it stay; an entry without figures leaves frame-right.htm and
// frame-img.htm of an earlier run alone).
int Res_WritePages(DetailRecord &record, int mode);
