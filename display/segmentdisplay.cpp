/*
 * Turns a value into a bit mask and paints the shape stored under each bit lit or dark. SetValue
 * paints the whole set and ShowChange only what differs; both go through PaintSegments, which
 * works in ascending bit order because a later shape may cover pixels of an earlier one. The
 * derived classes supply the masks and build their shapes around the origin, then slant, scale and
 * move them into place. Bits must run from 1 without a hole, since the loops take the number of
 * segments as the number of bits. Changing the geometry discards the cached overlap table.
 */
#include "display/segmentdisplay.h"

#include <climits>
#include <cmath>

#include "display/backbuffer.h"

namespace
{
// The ceiling of a value as an int. Values beyond the int range (and NaN) cannot be shown by any
// element, so they map to INT_MIN, which every mask darkens.
int CeilingOf(float value)
{
    // 4.2 becomes 5 and 4.0 stays 4. The comparison is made in double, which holds INT_MAX exactly
    // where float would round it up.
    const double c = std::ceil(static_cast<double>(value));
    // Written as a negated range test because comparisons with NaN are false.
    if (!(c >= INT_MIN && c <= INT_MAX))
        return INT_MIN;
    return static_cast<int>(c);
}
} // namespace

dmSegmentDisplay::dmSegmentDisplay(dmBackBuffer& b) : buffer(b)
{
}

void dmSegmentDisplay::SetValue(float value)
{
    PaintSegments(~0, SegmentMask(CeilingOf(value)));
}

void dmSegmentDisplay::ShowChange(int shownMask, float value)
{
    // From 8 (0x7F) to 9 (0x6F) the difference is 0x10, so only the lower left segment has to
    // change.
    const int mask = SegmentMask(CeilingOf(value));
    if (mask != shownMask)
        PaintSegments(mask ^ shownMask, mask);
}

void dmSegmentDisplay::PaintSegments(int draw, int mask)
{
    const dmBackBuffer::Batch batch(buffer);
    const int count = static_cast<int>(segments.size());
    for (int i = 0; i < count; ++i)
    {
        if (!(draw & (1 << i)))
            continue;
        // Painting this segment may spoil pixels that a later one owns, so those are added too.
        // Only higher bits are added, so this one forward pass reaches them and whatever they
        // overlap in turn. Earlier segments need no repaint: this one covers them in SetValue's
        // order as well.
        if (draw != ~0)
            draw |= OverlapsLater(i);
        const auto found = segments.find(1 << i);
        if (found == segments.end())
            continue;
        // A segment added for its overlap is repainted in its state under the new mask, even if
        // that did not change.
        if (mask & (1 << i))
            found->second->DrawLit();
        else
            found->second->DrawUnlit();
    }
}

int dmSegmentDisplay::OverlapsLater(int index)
{
    // An empty table means not worked out yet, or discarded by a geometry change.
    if (overlapsLater.empty())
    {
        const int count = static_cast<int>(segments.size());
        overlapsLater.assign(count, 0);
        for (int i = 0; i < count; ++i)
        {
            int& later = overlapsLater[i];
            const auto first = segments.find(1 << i);
            for (int j = i + 1; j < count && first != segments.end(); ++j)
            {
                const auto second = segments.find(1 << j);
                // Bounding rectangles may meet where no pixels do; that costs an extra paint but
                // leaves the picture right.
                if (second != segments.end() && first->second->GetBounds().Intersects(second->second->GetBounds()))
                    later |= 1 << j;
            }
        }
    }
    return overlapsLater[index];
}

void dmSegmentDisplay::SetLitColour(const wxColour& colour)
{
    // Nothing is painted here. Follow it with SetValue: ShowChange can leave segments that stay
    // lit in the old colour.
    for (auto& [bit, shape] : segments)
        shape->SetLitColour(colour);
}

void dmSegmentDisplay::Translate(float dx, float dy)
{
    overlapsLater.clear();
    for (auto& [bit, shape] : segments)
        shape->Translate(dx, dy);
}

// Scales about the origin, so an element already moved to its anchor has its position scaled too.
void dmSegmentDisplay::Scale(float sx, float sy)
{
    overlapsLater.clear();
    for (auto& [bit, shape] : segments)
        shape->Scale(sx, sy);
}

// Shifts x in proportion to y, measured from y = 0; an element already placed would also move
// sideways.
void dmSegmentDisplay::Slant(float angleDegrees)
{
    overlapsLater.clear();
    for (auto& [bit, shape] : segments)
        shape->Slant(angleDegrees);
}

wxRect dmSegmentDisplay::GetBounds() const
{
    wxRect bounds;
    for (const auto& [bit, shape] : segments)
        bounds = bounds.IsEmpty() ? shape->GetBounds() : bounds.Union(shape->GetBounds());
    return bounds;
}

dmDigitDisplay::dmDigitDisplay(dmBackBuffer& b, float tipInset_, float bevel_, float scaleY_, float scaleX_,
                               float thickness_, float gap_, float slantDegrees_, const wxPoint& anchor)
    : dmSegmentDisplay(b), thickness(thickness_), tipInset(tipInset_), bevel(bevel_), gap(gap_),
      slantDegrees(slantDegrees_), scaleX(scaleX_), scaleY(scaleY_), anchorX(anchor.x), anchorY(anchor.y)
{
    // Called here because Build is pure virtual in the base class, whose constructor cannot reach
    // this override.
    Build();
}

int dmDigitDisplay::SegmentMask(int value) const
{
    // For example, 4 is 0x66 = 64 + 32 + 4 + 2: middle, upper left, lower right and upper right.
    static const int masks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // A value outside 0 to 9 gives a blank digit, INT_MIN from CeilingOf included.
    return value >= 0 && value <= 9 ? masks[value] : 0;
}

// The cell runs from -1/2 to 1/2 in x and from -1 (bottom) to 1 (top) in y. Each bar is a
// hexagon: the outer corners are cut at 45 degrees and shared by the two bars that meet there,
// the inner ends are pointed towards the middle line, and the gap shortens every bar at both ends.
// All quantities stay in single precision, as the pixel rounding of the figures depends on it.
void dmDigitDisplay::Build()
{
    const float h = 0.5f;
    const float T = thickness;
    const float G = tipInset;
    const float g = gap;
    // The bevel is the length of each bar's share of the cut corner and a is its leg: a bevel of
    // 0.1 gives about 0.071.
    const float a = std::sqrt(bevel * bevel * 0.5f);
    // The slope of the pointed ends, carried on to the outer edge. Thickness 0.3 and inset 0.1
    // give 0.75, so the outer corner lies 0.075 beyond the tip. The two must differ, or this
    // divides by zero.
    const float k = (T / 2) / (T - G);

    struct Vertex
    {
        float x, y;
    };
    struct Segment
    {
        int bit;
        Vertex v[6];
    };
    // The listing order does not matter, as the map sorts the segments by bit.
    const Segment cell[7] = {
        {1, {{-h + 2 * a + g, 1}, {h - 2 * a - g, 1}, {h - a - g, 1 - a}, {h - T - g, 1 - T}, {-h + T + g, 1 - T},
             {-h + a + g, 1 - a}}},
        {64, {{-h + T + g, T / 2}, {h - T - g, T / 2}, {h - G - g, 0}, {h - T - g, -T / 2}, {-h + T + g, -T / 2},
              {-h + G + g, 0}}},
        {8, {{-h + T + g, T - 1}, {h - T - g, T - 1}, {h - a - g, a - 1}, {h - 2 * a - g, -1}, {-h + 2 * a + g, -1},
             {-h + a + g, a - 1}}},
        {32, {{-h + a, 1 - a - g}, {-h + T, 1 - T - g}, {-h + T, T / 2 + g}, {-h + G, g}, {-h, k * G + g},
              {-h, 1 - 2 * a - g}}},
        {2, {{h - a, 1 - a - g}, {h, 1 - 2 * a - g}, {h, k * G + g}, {h - G, g}, {h - T, T / 2 + g},
             {h - T, 1 - T - g}}},
        {16, {{-h + G, -g}, {-h + T, -T / 2 - g}, {-h + T, T - 1 + g}, {-h + a, a - 1 + g}, {-h, 2 * a - 1 + g},
              {-h, -k * G - g}}},
        {4, {{h - G, -g}, {h, -k * G - g}, {h, 2 * a - 1 + g}, {h - a, a - 1 + g}, {h - T, T - 1 + g},
             {h - T, -T / 2 - g}}},
    };
    for (const Segment& s : cell)
    {
        auto shape = std::make_unique<dmPolygonShape>(buffer, "GREEN");
        for (const Vertex& v : s.v)
            shape->AddVertex(v.x, v.y);
        segments[s.bit] = std::move(shape);
    }

    // Slanting comes first, while the middle line is at y = 0, so the digit leans about its
    // centre. The cell is 1 by 2, so scales of 10 and 10 then make it 20 wide and 40 high before
    // the lean.
    Slant(slantDegrees);
    // y turns to point down, as on screen.
    Scale(2 * scaleX, -2 * scaleY);
    Translate(static_cast<float>(anchorX), static_cast<float>(anchorY));
}

dmColonDisplay::dmColonDisplay(dmBackBuffer& b, int x, int y, int r) : dmSegmentDisplay(b), anchorX(x), anchorY(y), radius(r)
{
    Build();
}

int dmColonDisplay::SegmentMask(int value) const
{
    // The value arrives rounded up, so 0.5 lights both dots as 1 does.
    return value == 1 ? 0x3 : 0;
}

void dmColonDisplay::Build()
{
    // A circle's vertex is the top left corner of its box, not its centre. After the flip, radius
    // 5 puts the upper dot from 10 above the anchor down to it, and the lower one from 10 to 20
    // below.
    const float r = static_cast<float>(radius);
    auto lower = std::make_unique<dmCircleShape>(buffer, "GREEN", r);
    lower->AddVertex(0, -2 * r);
    auto upper = std::make_unique<dmCircleShape>(buffer, "GREEN", r);
    upper->AddVertex(0, 2 * r);
    segments[1] = std::move(lower);
    segments[2] = std::move(upper);

    // Only the corner points are slanted, so the dots shift sideways but stay round.
    Slant(7.0f);
    Scale(1, -1);
    Translate(static_cast<float>(anchorX), static_cast<float>(anchorY));
}
