#pragma once

#include <wx/image.h>

#include "display/segmentdisplay.h"
#include "tests/display/canvas.h"

// Which segments of an element the pixels show lit, sampled at the middle of each segment. A
// segment whose middle is neither green nor black was not painted at all; that sets bit 30.
inline constexpr int dmUnpainted = 1 << 30;

inline wxPoint dmSegmentMiddle(const dmShape& shape)
{
    const auto& v = shape.GetPixelVertices();
    if (const auto* circle = dynamic_cast<const dmCircleShape*>(&shape))
    {
        const int r = static_cast<int>(circle->GetRadius());
        return wxPoint(v.front().x + r, v.front().y + r);
    }
    int x = 0, y = 0;
    for (const wxPoint& p : v)
    {
        x += p.x;
        y += p.y;
    }
    const int n = static_cast<int>(v.size());
    return wxPoint(x / n, y / n);
}

// Lit segments are green, or red in the low-time warning (isLit says which).
inline int dmReadMask(const wxImage& image, const dmSegmentDisplay& element,
                      bool (*isLit)(const wxImage&, int, int) = dmIsGreen)
{
    int mask = 0;
    for (const auto& [bit, shape] : element.GetSegments())
    {
        const wxPoint m = dmSegmentMiddle(*shape);
        if (isLit(image, m.x, m.y))
            mask |= bit;
        else if (!dmIsBlack(image, m.x, m.y))
            mask |= dmUnpainted;
    }
    return mask;
}

// The figure a digit shows: 0-9, -1 when all dark, -2 for anything else.
inline int dmReadDigit(const wxImage& image, const dmSegmentDisplay& digit,
                       bool (*isLit)(const wxImage&, int, int) = dmIsGreen)
{
    const int mask = dmReadMask(image, digit, isLit);
    if (mask == 0)
        return -1;
    for (int figure = 0; figure < 10; ++figure)
        if (dmFigures[figure] == mask)
            return figure;
    return -2;
}
