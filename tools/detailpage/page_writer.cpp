/*
 * Writes the detail pages of one dictionary entry. Res_WritePages splits the figure names and
 * makes sure the install folder exists. It then writes the frameset, the top frame built by
 * topFrame, the explanation frame and, for an entry with figures, the figure list from
 * figureListFrame and the first-figure frame, in that order, and stops at the first page that
 * fails. Each page is assembled from pieces with Page_Append and saved by writePage, which reports
 * a failure on standard error. Figures are resolved on disk once, and that one list supplies the
 * paths, the names and the GIF sizes.
 */
#include "tools/detailpage/page_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/cp932/cp932.h"
#include "tools/detailpage/detail_helpers.h"
#include "tools/detailpage/page_fragments.h"
#include "tools/detailpage/page_text.h"
#include "tools/detailpage/std_titles.h"

namespace {

// A notation starting with this mark stands for a missing translation.
constexpr std::string_view kNoYakugoMark = "*?!";

// A page that cannot be written is named on standard error with the system's reason: the launchers
// show that line to the user as the reason no page opens.
bool writePage(const std::string &installDir, std::string_view pageName, const std::string &page)
{
    const std::filesystem::path file = Path_ToFileSystem(installDir) / std::string(pageName);
    const int error = Page_Write(file, page);
    if (error == 0) return true;
    // The message names the full path and the strerror text of the errno that Page_Write returned.
    std::fprintf(stderr, "Kd4Result: %s を書けません: %s\n", file.c_str(), std::strerror(error));
    return false;
}

std::string cp932Text(std::string_view utf8) { return cp932::fromUtf8(utf8); }

std::string topFrame(DetailRecord &record, int mode)
{
    // With no previous or next entry the label is empty, so the link is written with no text (the
    // tests expect go('') with an empty anchor).
    const std::string previousLabel = record.PrevNo.empty() ? "" : cp932Text("前ページ");
    const std::string nextLabel = record.NextNo.empty() ? "" : cp932Text("次ページ");
    // Looked up from the stored Bunya. When Bunya is empty, the title is replaced below with a
    // line break, so the tests see "用語集(<BR>)".
    std::string title = Res_FindStdTitle(record.Bunya);

    const std::string lineBreak = "<BR>";
    // These writes change the caller's record, not a copy.
    if (record.JIhyouki.empty()) record.JIhyouki = lineBreak;
    if (record.EIhyouki.empty()) record.EIhyouki = lineBreak;
    if (record.Bunya.empty()) title = lineBreak;

    std::string page;
    Page_Append(page, pages::kTopHead,
                {record.PrevNo, previousLabel, record.KikakuName, title, record.NextNo, nextLabel});

    const std::string noTranslation = cp932Text("対訳なし<BR>");
    // Only the full three-byte mark counts: "*?water" does not start with it and is shown
    // unchanged.
    if (record.JMidashi.starts_with(kNoYakugoMark)) record.JMidashi = noTranslation;
    if (record.EMidashi.starts_with(kNoYakugoMark)) record.EMidashi = noTranslation;
    // Mode 0 passes the Japanese notation first; every other mode passes the English one first to
    // its own piece.
    if (mode == 0)
        Page_Append(page, pages::kNotationsJapanese, {record.JMidashi, record.Yomi, record.EMidashi});
    else
        Page_Append(page, pages::kNotationsEnglish, {record.EMidashi, record.JMidashi, record.Yomi});

    Page_Append(page, pages::kTopTail,
                {record.JIhyouki, record.EIhyouki, record.Bunya, Page_Escape(record.DicPath), mode});
    return page;
}

std::string figureListFrame(const std::string &imgDir, const std::vector<FigureFile> &figures)
{
    std::string page;
    Page_Append(page, pages::kFigureListHead, {Page_Escape(imgDir)});
    // A single figure also gets a caption with its name, and the list-hiding script is appended
    // after the list.
    if (figures.size() == 1) Page_Append(page, pages::kSingleFigureCaption, {Page_Escape(figures[0].name)});
    Page_Append(page, pages::kFigureListOpening);
    for (const FigureFile &figure : figures)
        Page_Append(page, pages::kFigureListItem, {Page_Escape(figure.pagePath), Page_Escape(figure.name)});
    Page_Append(page, pages::kFigureListClosing);
    if (figures.size() == 1) Page_Append(page, pages::kListHidingScript);

    Page_Append(page, pages::kSizeArrayOpening);
    // Each entry uses the index twice, once for the width and once for the height. A missing or
    // unreadable figure gives 0 × 0.
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const GifSize size = Img_GetGifSize(figures[i].file);
        const int index = static_cast<int>(i);
        Page_Append(page, pages::kSizeEntry, {index, size.width, index, size.height});
    }
    Page_Append(page, pages::kSizeArrayClosing);
    Page_Append(page, pages::kFigureListTail);
    return page;
}

}  // namespace

int Res_WritePages(DetailRecord &record, int mode)
{
    const FigureList list = Img_SplitNames(record.ImgFiles);
    // Decides which frameset and explanation pieces are used and whether the two figure pages are
    // written at all.
    const bool withFigures = list.count() > 0;
    const std::string installDir = Path_GetInstallDir();
    const std::string imgDir = Path_GetImgDir();
    // Run by hand before the main program ever prepared the data folder, there is none yet; a folder
    // that cannot be made shows in the first page's write.
    std::error_code ignored;
    // The error is ignored on purpose: a folder that cannot be made shows up as the write failure
    // of 詳細.htm.
    std::filesystem::create_directories(Path_ToFileSystem(installDir), ignored);

    std::string page;
    Page_Append(page, withFigures ? pages::kFramesetWithFigures : pages::kFramesetWithoutFigures);
    if (!writePage(installDir, "詳細.htm", page)) return -1;

    if (!writePage(installDir, "frame-top.htm", topFrame(record, mode))) return -1;

    page.clear();
    Page_Append(page, withFigures ? pages::kExplanationWithFigures : pages::kExplanationWithoutFigures,
                {Page_Escape(imgDir), record.Kaisetu});
    if (!writePage(installDir, "frame-left.htm", page)) return -1;

    // Entries without figures stop here, so frame-right.htm and frame-img.htm from an earlier run
    // stay untouched.
    if (!withFigures) return 0;

    // Each figure is found on disk once: the file measured is the file the pages show.
    std::vector<FigureFile> figures;
    // Keeps the order of the names in ImgFiles, which is the order of the list entries and the
    // size array.
    for (const std::string &name : list.names) figures.push_back(Img_ResolveFile(name));

    if (!writePage(installDir, "frame-right.htm", figureListFrame(imgDir, figures))) return -1;

    page.clear();
    // figures is not empty here because withFigures was true, so figures[0] exists.
    Page_Append(page, pages::kFigureFrame, {Page_Escape(figures[0].pagePath)});
    if (!writePage(installDir, "frame-img.htm", page)) return -1;
    return 0;
}
