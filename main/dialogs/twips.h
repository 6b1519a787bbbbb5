#pragma once
// Places and sizes of the windows are given in twips; the screen has 15 of them to a pixel (1440 to the
// inch at 96 dots per inch, the logical resolution Qt draws at).

#include <QRect>

#include <cmath>

inline int Twips_ToPixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

inline QRect Twips_Rect(int left, int top, int width, int height)
{
    return QRect(Twips_ToPixels(left), Twips_ToPixels(top), Twips_ToPixels(width), Twips_ToPixels(height));
}
