#pragma once
// The fixed texts of the detail pages, in UTF-8 here and written in Shift-JIS. Each piece is a format:
// %s takes a text and %d a number from the piece's arguments in order, %% is one percent sign, and a
// percent sign before any other character stands for itself ("50%,50%"). A piece whose last line has
// no "\n" is the end of its page. Every page declares its encoding in a META line right after <HEAD>:
// the pages are Shift-JIS, which browsers on Linux do not assume.

#include <string_view>

namespace pages {

#define DETAIL_PAGE_META "<META CHARSET=\"Shift_JIS\">\n"

// 詳細.htm of an entry with figures.
inline constexpr std::string_view kFramesetWithFigures =
    "<HTML>\n"
    "<HEAD>\n" DETAIL_PAGE_META "<TITLE>検索結果－詳細</TITLE>\n"
    "<SCRIPT Language=\"JavaScript\">\n"
    "</SCRIPT>\n"
    "</HEAD>\n"
    "<FRAMESET ROWS=\"150,*\" FRAMEBORDER=\"0\" FRAMESPACING=\"0\">\n"
    "\t<FRAME SRC=\"frame-top.htm\" NAME=\"top\">\n"
    "\n"
    "\t<!-- 右のフレームサイズは画像の大きさに合わせる（フレームサイズ：340～660） -->\n"
    "\t<FRAMESET COLS=\"50%,50%\" FRAMEBORDER=\"1\" FRAMESPACING=\"3\" BORDERCOLOR=\"white\">\n"
    "\t\t<FRAME SRC=\"frame-left.htm\" NAME=\"left\" MARGINHEIGHT=\"0\" MARGINWIDTH=\"10\" FRAMEBORDER=\"0\" FRAMESPACING=\"0\">\n"
    "\t\t<FRAMESET ROWS=\"60,*\" FRAMEBORDER=\"0\" FRAMESPACING=\"0\">\n"
    "\t\t\t<FRAME SRC=\"frame-right.htm\" SCROLLING=\"no\"   NAME=\"right\" MARGINHEIGHT=\"0\" MARGINWIDTH=\"10\">\n"
    "\t\t\t<FRAME SRC=\"frame-img.htm\"   SCROLLING=\"auto\" NAME=\"img\"   MARGINHEIGHT=\"0\">\n"
    "\t\t</FRAMESET>\n"
    "\t</FRAMESET>\n"
    "</FRAMESET>\n"
    "</HTML>";

// 詳細.htm of an entry without figures.
inline constexpr std::string_view kFramesetWithoutFigures =
    "<HTML>\n"
    "<HEAD>\n" DETAIL_PAGE_META "<TITLE>検索結果－詳細</TITLE>\n"
    "<SCRIPT Language=\"JavaScript\">\n"
    "</SCRIPT>\n"
    "</HEAD>\n"
    "<FRAMESET ROWS=\"150,*\" FRAMEBORDER=\"0\" FRAMESPACING=\"0\">\n"
    "\t<FRAME SRC=\"frame-top.htm\"  NAME=\"top\">\n"
    "\t<FRAME SRC=\"frame-left.htm\" NAME=\"left\" MARGINHEIGHT=\"0\" MARGINWIDTH=\"10\" FRAMEBORDER=\"0\" FRAMESPACING=\"0\">\n"
    "</FRAMESET>\n"
    "</HTML>";

// frame-top.htm, head: PrevNo, previous label, KikakuName, title, NextNo, next label.
inline constexpr std::string_view kTopHead =
    "<HTML>\n"
    "<HEAD>\n" DETAIL_PAGE_META "<TITLE>見出し語</TITLE>\n"
    "<SCRIPT Language=\"JavaScript\" src=\"kd4next.js\"></SCRIPT>\n"
    "</HEAD>\n"
    "<BODY  BGCOLOR=\"white\">\n"
    "<FORM name=\"top\">\n"
    "\n"
    "<TABLE BORDER=\"0\" CELLPADDING=\"8\" CELLSPACING=\"0\" RULES=\"NONE\" WIDTH=\"100%%\">\n"
    "<TR>\n"
    "\t<TD ALIGN=\"LEFT\"  WIDTH=\"100\"><A HREF=\"JavaScript:go('%s')\">%s</A></TD>\n"
    "\t<TD ALIGN=\"CENTER\"><B>%s(%s)</B></TD>\n"
    "\t<TD ALIGN=\"RIGHT\" WIDTH=\"100\"><A HREF=\"JavaScript:go('%s')\">%s</A></TD>\n"
    "</TR>\n"
    "</TABLE>\n"
    "\n"
    "<!-- 見出し語／よみ／訳語 -->\n"
    "<TABLE BORDER=\"1\" CELLPADDING=\"0\" CELLSPACING=\"0\" BGCOLOR=\"ROYALBLUE\" RULES=\"NONE\" WIDTH=\"100%%\">\n"
    "<TR>\n"
    "<TD  ALIGN=\"LEFT\">\n"
    "\t<TABLE BORDER=\"0\" CELLPADDING=\"10\" CELLSPACING=\"0\" RULES=\"NONE\">\n"
    "\t<TR>\n";

// frame-top.htm, notations for mode 0: JMidashi, Yomi, EMidashi.
inline constexpr std::string_view kNotationsJapanese =
    "\t\t<TD><FONT COLOR=\"white\"><NOBR><BIG><B>%s</B></BIG></NOBR></FONT></TD>\n"
    "\t\t<TD><FONT COLOR=\"white\"><NOBR><SMALL>[&emsp;%s&emsp;]</SMALL></NOBR></FONT></TD>\n"
    "\t\t<TD><FONT COLOR=\"white\">：</FONT></TD>\n"
    "\t\t<TD><FONT COLOR=\"white\">%s</FONT></TD>\n";

// frame-top.htm, notations for every other mode: EMidashi, JMidashi, Yomi.
inline constexpr std::string_view kNotationsEnglish =
    "\t\t<TD><FONT COLOR=\"white\"><BIG><B>%s</B></BIG></FONT></TD>\n"
    "\t\t<TD><FONT COLOR=\"white\">：</FONT></TD>\n"
    "\t\t<TD><FONT COLOR=\"white\"><NOBR>%s</NOBR></FONT></TD>\n"
    "\t\t<TD><FONT COLOR=\"white\"><NOBR><SMALL>[&emsp;%s&emsp;]</SMALL></NOBR></FONT></TD>\n";

// frame-top.htm, tail: JIhyouki, EIhyouki, Bunya, DicPath, mode.
inline constexpr std::string_view kTopTail =
    "\t</TR>\n"
    "\t</TABLE>\n"
    "</TD>\n"
    "</TR>\n"
    "</TABLE>\n"
    "<BR>\n"
    "\n"
    "<TABLE BORDER=\"0\" CELLPADDING=\"4\" CELLSPACING=\"0\" BGCOLOR=\"white\" RULES=\"NONE\">\n"
    "<TR>\n"
    "<SMALL>\n"
    "    <TD BGCOLOR=\"white\"><SMALL><BR></SMALL></TD>\n"
    "    <TD BGCOLOR=\"white\"><SMALL><NOBR><CENTER><FONT COLOR=\"ROYALBLUE\">日本語同義語：</FONT></CENTER></NOBR></SMALL></TD>\n"
    "    <TD BGCOLOR=\"white\"  WIDTH=\"150\"><SMALL>%s</SMALL></TD>\n"
    "    <TD BGCOLOR=\"white\"><SMALL><BR></SMALL></TD>\n"
    "    <TD BGCOLOR=\"white\"><SMALL><NOBR><CENTER><FONT COLOR=\"ROYALBLUE\">英語同義語：</FONT></CENTER></NOBR></SMALL></TD>\n"
    "    <TD BGCOLOR=\"white\"  WIDTH=\"150\"><SMALL>%s</SMALL></TD>\n"
    "    <TD BGCOLOR=\"white\"><SMALL><BR></SMALL></SMALL></TD>\n"
    "    <TD BGCOLOR=\"white\"><SMALL><NOBR><CENTER><FONT COLOR=\"ROYALBLUE\">規格票番号-用語番号：</FONT></CENTER></NOBR></SMALL></TD>\n"
    "    <TD BGCOLOR=\"white\"  WIDTH=\"150\"><SMALL>%s</SMALL></SMALL></TD>\n"
    "    <TD BGCOLOR=\"white\"><SMALL><BR></SMALL></TD>\n"
    "</SMALL>\n"
    "</TR>\n"
    "</TABLE>\n"
    "\n"
    "<INPUT TYPE=\"hidden\" NAME=\"dic\"  VALUE=\"%s\">\n"
    "<INPUT TYPE=\"hidden\" NAME=\"lang\" VALUE=\"%d\">\n"
    "</FORM>\n"
    "</BODY>\n"
    "</HTML>";

// frame-left.htm of an entry with figures: figure folder, Kaisetu.
inline constexpr std::string_view kExplanationWithFigures =
    "<HTML>\n"
    "<HEAD>\n" DETAIL_PAGE_META "<TITLE>解説</TITLE>\n"
    "<SCRIPT Language=\"JavaScript\" src=\"left.js\"></SCRIPT>\n"
    "</HEAD>\n"
    "<BODY  BGCOLOR=\"white\">\n"
    "<BASE HREF=\"%s\">\n"
    "<FORM name=\"form1\">\n"
    "\n"
    "<!-- 解説 -->\n"
    "%s\n"
    "\n"
    "</FORM>\n"
    "</BODY>\n"
    "</HTML>";

// frame-left.htm of an entry without figures: figure folder, Kaisetu.
inline constexpr std::string_view kExplanationWithoutFigures =
    "<HTML>\n"
    "<HEAD>\n" DETAIL_PAGE_META "<TITLE>解説</TITLE>\n"
    "<SCRIPT Language=\"JavaScript\" src=\"left.js\"></SCRIPT>\n"
    "</HEAD>\n"
    "<BODY  BGCOLOR=\"white\">\n"
    "<BASE HREF=\"%s\">\n"
    "<FORM name=\"form1\">\n"
    "\n"
    "<!-- 解説 -->\n"
    "\n"
    "<SCRIPT Language=\"JavaScript\">\n"
    "set_width_start();\n"
    "</SCRIPT>\n"
    "%s\n"
    "\n"
    "<SCRIPT Language=\"JavaScript\">\n"
    "set_width_end();\n"
    "</SCRIPT>\n"
    "\n"
    "</FORM>\n"
    "</BODY>\n"
    "</HTML>";

// frame-right.htm, head: figure folder.
inline constexpr std::string_view kFigureListHead =
    "<HTML>\n"
    "<HEAD>\n" DETAIL_PAGE_META "<TITLE>図表式－一覧</TITLE>\n"
    "<SCRIPT Language=\"JavaScript\" src=\"right.js\"></SCRIPT>\n"
    "</HEAD>\n"
    "<BODY  BGCOLOR=\"white\">\n"
    "<BASE HREF=\"%s\">\n"
    "<FORM NAME=\"form1\">\n"
    "<!-- 縮小／等倍／拡大 -->\n"
    "<!--\n"
    "&emsp;<A HREF=\"JavaScript:size_small();\">縮小</A>\n"
    "&emsp;<A HREF=\"JavaScript:size_normal();\">等倍</A>\n"
    "&emsp;<A HREF=\"JavaScript:size_big();\">拡大</A>\n"
    "-->\n"
    "\n"
    "<INPUT TYPE=\"radio\" NAME=\"img_size\" VALUE=\"0\" onClick=\"size_small()\">縮小\n"
    "<INPUT TYPE=\"radio\" NAME=\"img_size\" VALUE=\"1\" onClick=\"size_normal()\" CHECKED >等倍\n"
    "<INPUT TYPE=\"radio\" NAME=\"img_size\" VALUE=\"2\" onClick=\"size_big()\">拡大\n";

// frame-right.htm, caption of an entry's only figure: figure name. No line feed after it.
inline constexpr std::string_view kSingleFigureCaption =
    "<TABLE BORDER=\"1\" BGCOLOR=\"white\" CELLSPACING=\"0\" CELLPADDING=\"3\" ALIGN=\"left\"><TR><TD ALIGN=\"center\" VALIGN=\"middle\"><SMALL>%s</SMALL></TD></TR></TABLE>";

inline constexpr std::string_view kFigureListOpening = "<!-- 図表式の一覧を作成 -->\n"
                                                       "<BR></BR>\n"
                                                       "&ensp;<SELECT NAME=\"list\" onChange=\"sel()\">\n";

// One item per figure: figure path, figure name.
inline constexpr std::string_view kFigureListItem = "<OPTION VALUE=\"%s\">%s</OPTION>\n";

inline constexpr std::string_view kFigureListClosing = "</SELECT>\n"
                                                       "\n";

// Hides the one-item list of an entry's only figure.
inline constexpr std::string_view kListHidingScript = "\n"
                                                      "<SCRIPT Language=\"JavaScript\">\n"
                                                      "document.form1.list.style.position=\"absolute\";\n"
                                                      "document.form1.list.style.left=\"0\";\n"
                                                      "document.form1.list.style.top=\"0\";\n"
                                                      "document.form1.list.style.visibility=\"hidden\";\n"
                                                      "</SCRIPT>\n";

inline constexpr std::string_view kSizeArrayOpening = "<!-- 画像サイズの配列 -->\n"
                                                      "<SCRIPT Language=\"JavaScript\">\n";

// One entry per figure: index, width, index, height.
inline constexpr std::string_view kSizeEntry = "ImgWidth[%d]  = %d;\n"
                                               "ImgHeight[%d] = %d;\n";

inline constexpr std::string_view kSizeArrayClosing = "</SCRIPT>\n"
                                                      "\n";

inline constexpr std::string_view kFigureListTail = "<!-- 一覧の一番上の項目を選択状態にする -->\n"
                                                    "<SCRIPT Language=\"JavaScript\">\n"
                                                    "document.form1.list.options[0].selected = true;\n"
                                                    "</SCRIPT>\n"
                                                    "\n"
                                                    "</FRAME>\n"
                                                    "</BODY>\n"
                                                    "</HTML>";

// frame-img.htm: path of the first figure.
inline constexpr std::string_view kFigureFrame =
    "<HTML>\n"
    "<HEAD>\n" DETAIL_PAGE_META "<TITLE>図表式－画像</TITLE>\n"
    "</HEAD>\n"
    "<BODY  BGCOLOR=\"white\">\n"
    "<FORM NAME=\"form1\">\n"
    "<IMG ID=\"img1\" src=\"%s\" STYLE=\"position:absolute; left:10; right:60\">\n"
    "</FORM>\n"
    "</BODY>\n"
    "</HTML>";

#undef DETAIL_PAGE_META

}  // namespace pages
