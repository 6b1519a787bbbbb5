/*
 * Keeps only references to the caller's engine, prompter, box, grids and window; it owns none of
 * them.
 */
#include "main/textwin/textRun.h"

TextRun::TextRun(HitEngine &engine, host::Prompter &prompter, richtext::RichTextBox &RichTextBox1,
                 grid::GridModel &vaSpread1, grid::GridModel &vaSpread2, SplitWindow &window)
    : engine_(engine), prompter_(prompter), box_(RichTextBox1), vaSpread1_(vaSpread1), vaSpread2_(vaSpread2),
      window_(window)
{
}
