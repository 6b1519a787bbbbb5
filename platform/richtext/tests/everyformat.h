#pragma once
// A small document in every format and alignment the box keeps, for the tests that write and read it.

#include "platform/richtext/richtextbox.h"

#include <QColor>
#include <QString>

#include <functional>

namespace richtext_test {

// Japanese, characters outside code page 932 and a control character included; the first two lines
// hold every format the box sets, the fourth superscript and subscript, which come only from RTF.
inline void fillEveryFormat(richtext::RichTextBox &box)
{
    box.setText(u"日本語の標準表記 H2O\r\n"
                u"ｶﾀｶﾅ and café ¥100 \U0001F600 \\{braces}\ttab\r\n"
                u"\r\n"
                u"上付きと下付き x2 y3 Arial\x01\r\n"
                u"last"_qs);
    const int scripts = static_cast<int>(box.Text().indexOf(u"x2"_qs));
    const struct {
        int start, length;
        std::function<void()> apply;
    } edits[] = {
        {0, 3, [&] { box.setSelBold(true); }},
        {2, 3, [&] { box.setSelColor(QColor(255, 0, 255)); }},
        {4, 4, [&] { box.setSelUnderline(true); }},
        {5, 2, [&] { box.setSelItalic(true); }},
        {10, 1, [&] { box.setSelCharOffset(-60); }},
        {9, 1, [&] { box.setSelCharOffset(60); }},
        {13, 4, [&] { box.setSelFontName(u"ＭＳ ゴシック"_qs); }},
        {13, 4, [&] { box.setSelFontSize(14.5); }},
        {18, 5, [&] { box.setSelColor(QColor(0, 0, 0)); }},
        {scripts + 6, 5, [&] { box.setSelFontName(u"Arial"_qs); }},
        {scripts, 5, [&] { box.setSelRTF("{\\rtf1\\ansi x{\\super 2} y{\\sub 3}}"); }},
        {0, 1, [&] { box.setSelAlignment(richtext::Alignment::Center); }},
        {box.TextLength() - 1, 1, [&] { box.setSelAlignment(richtext::Alignment::Right); }},
    };
    for (const auto &e : edits) {
        box.select(e.start, e.length);
        e.apply();
    }
}

}  // namespace richtext_test
