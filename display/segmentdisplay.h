#pragma once

#include <map>
#include <memory>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/object.h>

#include "display/shape.h"

// One display element: a set of segments, each stored under its bit (1, 2, 4, ...), that a value
// lights or darkens. Every SetValue paints every segment, lit or dark, so no erase is needed and
// nothing remembers what was shown before.
class dmSegmentDisplay : public wxObject
{
public:
    explicit dmSegmentDisplay(dmBackBuffer& buffer);

    void SetValue(float value);
    // The same pixels as SetValue, for an element whose pixels show the lit segments of
    // `shownMask` as SetValue painted them: paints only the segments that change, and those
    // painted after them in SetValue's order whose pixels they may reach.
    void ShowChange(int shownMask, float value);
    virtual int SegmentMask(int value) const = 0;

    // The colour of the lit segments from the next paint on.
    void SetLitColour(const wxColour& colour);

    void Translate(float dx, float dy);
    void Scale(float sx, float sy);
    void Slant(float angleDegrees);

    const std::map<int, std::unique_ptr<dmShape>>& GetSegments() const { return segments; }
    // Everything the element may paint.
    wxRect GetBounds() const;

protected:
    virtual void Build() = 0;

    dmBackBuffer& buffer;
    std::map<int, std::unique_ptr<dmShape>> segments;

private:
    // Paints the segments of `draw` in SetValue's order, adding those that overlap a painted one.
    void PaintSegments(int draw, int mask);
    int OverlapsLater(int index);

    // For each segment (by bit index), the later segments whose bounds meet its bounds; worked
    // out on first use, again after the geometry changes.
    std::vector<int> overlapsLater;
};

// A slanted seven-segment digit. Segment bits: 1 top, 2 upper right, 4 lower right, 8 bottom,
// 16 lower left, 32 upper left, 64 middle.
class dmDigitDisplay : public dmSegmentDisplay
{
public:
    dmDigitDisplay(dmBackBuffer& buffer, float tipInset, float bevel, float scaleY, float scaleX, float thickness,
                   float gap, float slantDegrees, const wxPoint& anchor);

    int SegmentMask(int value) const override;

protected:
    void Build() override;

private:
    float thickness;
    float tipInset;
    float bevel;
    float gap;
    float slantDegrees;
    float scaleX;
    float scaleY;
    int anchorX;
    int anchorY;
};

// Two dots: bit 1 the lower one, bit 2 the upper one.
class dmColonDisplay : public dmSegmentDisplay
{
public:
    dmColonDisplay(dmBackBuffer& buffer, int anchorX, int anchorY, int radius);

    int SegmentMask(int value) const override;

protected:
    void Build() override;

private:
    int anchorX;
    int anchorY;
    int radius;
};
