#pragma once
// The pictures of Kd4Update's window, drawn at run time: the edition's title picture and its small
// mark, the window's icon. Both are plain marks of our own.

#include <QPixmap>
#include <QSize>

// The title picture, 425 × 321 pixels.
QPixmap editionPicture();
QPixmap editionMark(QSize size);
