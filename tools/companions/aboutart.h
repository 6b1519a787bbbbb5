#pragma once
// The pictures of the About box, drawn at run time so that no image file has to travel with the
// program: the product's mark (also the window icon) and a plain picture of the storage the suite
// keeps its dictionaries in.

#include <QPixmap>
#include <QSize>

QPixmap productMark(QSize size);
QPixmap storageMark(QSize size);
