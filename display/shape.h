#pragma once

#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

#include "display/backbuffer.h"

class wxDC;

// One outline of a seven-segment figure, drawn into a window's backing bitmap. The exact
// geometry is kept in doubles and every transform acts on it; the rounded pixel points are
// recomputed after each transform so that drawing never has to compute geometry.
//
// Outlining and filling a polygon costs the toolkit far more than setting the pixels it covers,
// and the segments of a running clock's last digits change over and over. So a shape that goes
// from lit to dark or back paints itself once into a scratch bitmap and keeps the pixels it
// painted, as runs along the rows; every draw from then on sets those pixels to the colour,
// straight in the backing bitmap's memory (where the toolkit does not allow that, the outline is
// painted). The pixels are those of painting the outline, as the runs come from that drawing.
// Until then the outline is painted directly: most shapes (the hours, mostly the minutes) are
// only ever drawn again in the state they had, by full redraws, and need no runs.
class dmShape : public wxObject
{
public:
    dmShape(dmBackBuffer& buffer, const wxString& colourName);

    void AddVertex(float x, float y);
    void Translate(float dx, float dy);
    void Scale(float sx, float sy);
    void Slant(float angleDegrees);

    // The colour a lit shape is drawn in from the next draw on; the pixels it covers stay the same.
    void SetLitColour(const wxColour& colour) { litColour = colour; }

    virtual void DrawLit();
    // Paints the shape's area black, outline included.
    virtual void DrawUnlit();

    const std::vector<wxRealPoint>& GetExactVertices() const { return exactVertices; }
    const std::vector<wxPoint>& GetPixelVertices() const { return pixelVertices; }
    // The pixels a draw may touch, outline included.
    virtual wxRect GetBounds() const = 0;

protected:
    // Draws the shape in the colour onto a DC that uses the window's client coordinates.
    virtual void Paint(wxDC& dc, const wxColour& colour) const = 0;

    dmBackBuffer& buffer;
    wxString colourName;
    wxColour litColour; // the colour named, and black, as the colour database has them
    wxColour darkColour;
    std::vector<wxRealPoint> exactVertices;
    std::vector<wxPoint> pixelVertices;

private:
    void Recompute();
    // Draws lit or dark into the backing bitmap and puts the changed pixels on the screen.
    void Draw(bool lit);
    bool MakeRuns();
    void ForgetRuns();

    std::vector<dmPixelRun> runs; // the shape's pixels in the buffer's own, relative to runsRect's corner
    wxRect runsRect;              // where the runs go; empty while they are not made
    double runsScale = 1.0;       // the buffer's scale the runs were made at
    bool drawnBefore = false;     // since the shape last moved
};

// A filled polygon through its vertices, in list order.
class dmPolygonShape : public dmShape
{
public:
    using dmShape::dmShape;

    wxRect GetBounds() const override;

protected:
    void Paint(wxDC& dc, const wxColour& colour) const override;
};

// A filled circle. Its one vertex is the top-left corner of the square that bounds it.
class dmCircleShape : public dmShape
{
public:
    dmCircleShape(dmBackBuffer& buffer, const wxString& colourName, float radius);

    wxRect GetBounds() const override;
    float GetRadius() const { return radius; }

protected:
    void Paint(wxDC& dc, const wxColour& colour) const override;

private:
    int Diameter() const;

    float radius;
};
