// mdlPrn: the print set-up of the list windows.

#include "common/mdlPrn.h"

#include "platform/grid/printsettings.h"

void Prn_Setup(grid::GridModel &grid, const QString &header, const QString &footer)
{
    grid::PrintSettings &print = grid.printSettings();
    // 720 twips is half an inch (1440 twips to the inch), on every side.
    print.marginTopTwips = print.marginBottomTwips = 720;
    print.marginLeftTwips = print.marginRightTwips = 720;
    print.jobName = QStringLiteral("印刷ジョブ");
    print.header = header;
    print.footer = footer;
    print.abortPrompt = QStringLiteral("印刷を中止しますか?");
    print.columnHeaders = true;
    print.rowHeaders = true;
    print.gridLines = true;
    print.border = true;
    print.shadeHeaders = true;
    print.colour = false;
    print.pageFrom = 1;
    // pageTo 0 with pageFrom 1 prints every page from page 1.
    print.pageTo = 0;
    print.extent = grid::PrintExtent::WholeGrid;
    print.orientation = grid::PageOrientation::Landscape;
}

QString Prn_FillTemplate(const QString &templ, const QStringList &values)
{
    // A mismatch returns "" without filling anything: "?/?" given one value gives "".
    if (templ.isEmpty() || templ.count(u'?') != values.size()) return {};
    QString filled;
    qsizetype next = 0;
    for (const QChar ch : templ) {
        if (ch != u'?') {
            filled += ch;
            continue;
        }
        QString value = values[next++];
        // CRLF is replaced first so that it becomes one blank, not two: "a\r\nb" gives "a b".
        value.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
        // Escaping keeps any header codes inside a value from acting as codes.
        filled += grid::escapeHeaderText(value);
    }
    return filled;
}
