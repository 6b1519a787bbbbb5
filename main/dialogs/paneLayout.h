#pragma once
// The layout both document windows share: the toolbar along the top, the status bar along the bottom,
// and between them the document pane over the lists, the lists taking SCREENRATE percent of the room.

#include <QRect>
#include <QSize>

class QPushButton;
class QString;
class QWidget;
class StatusLabel;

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

// The bars of both document windows, in twips.
constexpr int kToolbarHeight = 615;
constexpr int kStatusHeight = 270;

// A toolbar button at left, width (twips) that takes no default and no focus by click.
QPushButton *Layout_BarButton(QWidget *bar, const QString &caption, int left, int width);
// A status bar label at left, width (twips), the bar's height.
StatusLabel *Layout_StatusLabel(QWidget *bar, int left, int width);

// The panes of a document window put where Layout_Panes says for the client's size; both lists share
// one place, and keep theirs when the rule gives them none.
void Layout_PlacePanes(QSize client, int16_t screenRate, QWidget *toolbar, QWidget *status, QWidget *document,
                       QWidget *list1, QWidget *list2);
