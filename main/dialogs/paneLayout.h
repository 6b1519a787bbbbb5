#pragma once
// The layout both document windows share: the toolbar along the top, the status bar along the bottom,
// and between them the document pane over the lists, the lists taking SCREENRATE percent of the room.

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

struct PaneLayout {
    QRect toolbar;
    QRect status;
    QRect document;
    // Where both lists go; nothing when their height comes to 0 or less, and they keep their place.
    std::optional<QRect> lists;
};

// The room between the bars is split by screenRate (percent): the document gets (1 - rate) of it and
// the lists rate of it, each made whole on its own with a half going to the even neighbour, so the two
// need not add up to the room. A negative height counts as 0.
PaneLayout Layout_Panes(QSize client, int toolbarHeight, int statusHeight, int16_t screenRate);
