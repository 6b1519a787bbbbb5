#include "main/dialogs/paneLayout.h"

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
    const int documentHeight = std::max(roundHalfEven((1 - rate) * room), 0);
    const int listHeight = roundHalfEven(rate * room);
    layout.document = QRect(0, toolbarHeight, width, documentHeight);
    if (listHeight > 0)
        layout.lists = QRect(0, toolbarHeight + documentHeight, width, listHeight);
    return layout;
}
