/*
 * Works out a document window's pane rectangles and applies them. Layout_Panes works in pixels: it
 * pins the toolbar to the top and the status bar to the bottom, then splits the room between them
 * by a percentage. Layout_PlacePanes converts the twip bar heights with Twips_ToPixels, calls
 * Layout_Panes and sets each widget's geometry. The bar helpers create children of a bar, placed
 * in twips.
 */
#include "main/dialogs/paneLayout.h"

#include "main/dialogs/statusLabel.h"
#include "main/dialogs/twips.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

int roundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

PaneLayout Layout_Panes(QSize client, int toolbarHeight, int statusHeight, int16_t screenRate)
{
    PaneLayout layout;
    const int width = client.width();
    layout.toolbar = QRect(0, 0, width, toolbarHeight);
    layout.status = QRect(0, client.height() - statusHeight, width, statusHeight);
    const int room = client.height() - toolbarHeight - statusHeight;
    const double rate = screenRate * 0.01;
    // Example: room 541 at rate 30 gives 0.7 × 541 = 378.7 → 379 for the document and 162.3 → 162
    // for the lists, with nearbyint sending halves to the even integer. When the bars overlap,
    // room is negative and this height clamps to 0.
    const int documentHeight = std::max(roundHalfEven((1 - rate) * room), 0);
    const int listHeight = roundHalfEven(rate * room);
    layout.document = QRect(0, toolbarHeight, width, documentHeight);
    if (listHeight > 0) layout.lists = QRect(0, toolbarHeight + documentHeight, width, listHeight);
    return layout;
}

QPushButton *Layout_BarButton(QWidget *bar, const QString &caption, int left, int width)
{
    auto *button = new QPushButton(caption, bar);
    button->setGeometry(Twips_Rect(left, 60, width, 495));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

StatusLabel *Layout_StatusLabel(QWidget *bar, int left, int width)
{
    auto *label = new StatusLabel(bar);
    label->setGeometry(Twips_Rect(left, 0, width, kStatusHeight));
    return label;
}

void Layout_PlacePanes(QSize client, int16_t screenRate, QWidget *toolbar, QWidget *status, QWidget *document,
                       QWidget *list1, QWidget *list2)
{
    const PaneLayout layout =
        Layout_Panes(client, Twips_ToPixels(kToolbarHeight), Twips_ToPixels(kStatusHeight), screenRate);
    toolbar->setGeometry(layout.toolbar);
    status->setGeometry(layout.status);
    document->setGeometry(layout.document);
    if (!layout.lists) return;
    list1->setGeometry(*layout.lists);
    list2->setGeometry(*layout.lists);
}
