#include "display/shape.h"

#include <climits>
#include <cmath>
#include <numbers>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "display/backbuffer.h"
#include "display/namedcolour.h"

namespace
{
// floor(v + 0.5), held inside the int range so that no geometry can overflow a pixel coordinate.
int RoundToPixel(double v)
{
    const double r = std::floor(v + 0.5);
    if (!(r > INT_MIN))
        return INT_MIN;
    if (r > INT_MAX)
        return INT_MAX;
    return static_cast<int>(r);
}

// Shapes larger than this on either side (a window of absurd size) are always painted as
// outlines rather than kept as runs of pixels.
constexpr int maxKeptSide = 1024;
} // namespace

dmShape::dmShape(dmBackBuffer& b, const wxString& colour)
    : buffer(b), colourName(colour), litColour(dmNamedColour(colour)), darkColour(dmNamedColour("BLACK"))
{
}

void dmShape::AddVertex(float x, float y)
{
    exactVertices.emplace_back(x, y);
    pixelVertices.emplace_back(RoundToPixel(x), RoundToPixel(y));
    ForgetRuns();
}

void dmShape::Translate(float dx, float dy)
{
    for (wxRealPoint& p : exactVertices)
    {
        p.x += dx;
        p.y += dy;
    }
    Recompute();
}

void dmShape::Scale(float sx, float sy)
{
    for (wxRealPoint& p : exactVertices)
    {
        p.x *= sx;
        p.y *= sy;
    }
    Recompute();
}

void dmShape::Slant(float angleDegrees)
{
    const double t = std::tan((90.0 - angleDegrees) * std::numbers::pi / 180.0);
    for (wxRealPoint& p : exactVertices)
        p.x += p.y / t;
    Recompute();
}

void dmShape::Recompute()
{
    for (size_t i = 0; i < exactVertices.size(); ++i)
        pixelVertices[i] = wxPoint(RoundToPixel(exactVertices[i].x), RoundToPixel(exactVertices[i].y));
    ForgetRuns();
}

void dmShape::ForgetRuns()
{
    runsRect = wxRect();
    runs.clear();
    drawnBefore = false;
}

void dmShape::DrawLit()
{
    Draw(true);
}

// The lit shape painted black: the same pixels as drawing it with wxCLEAR, without relying on a
// raster operation the toolkit may not honour.
void dmShape::DrawUnlit()
{
    Draw(false);
}

void dmShape::Draw(bool lit)
{
    if (pixelVertices.empty())
        return;
    if (!runsRect.IsEmpty() && buffer.GetScale() != runsScale)
        ForgetRuns();
    // A shape drawn only once (a frame, a label's digit at a layout) is not worth its runs; one
    // drawn again is a digit's segment, which a running clock draws over and over, toggled or
    // repainted where a neighbour toggled over it.
    const bool keepsRuns = drawnBefore || !runsRect.IsEmpty();
    drawnBefore = true;
    const wxColour& colour = lit ? litColour : darkColour;
    if (!(keepsRuns && MakeRuns() && buffer.SetPixels(runs, runsRect.GetTopLeft(), colour)))
        Paint(buffer.DC(), colour);
    // Where the runs are kept, their rectangle is the bounds.
    buffer.Flush(runsRect.IsEmpty() ? GetBounds() : runsRect);
}

bool dmShape::MakeRuns()
{
    if (!runsRect.IsEmpty())
        return true;
    const wxRect bounds = GetBounds();
    if (bounds.IsEmpty() || bounds.width > maxKeptSide || bounds.height > maxKeptSide)
        return false;

    // The shape painted as the backing bitmap paints it (no antialiasing, the same device
    // coordinates) on a ground its colour cannot be mistaken for.
    const wxColour& colour = litColour;
    const wxColour ground = colour == *wxBLACK ? *wxWHITE : *wxBLACK;
    // At the buffer's scale, so that the runs are the buffer's own pixels.
    const double scale = buffer.GetScale();
    wxBitmap scratch(static_cast<int>(std::ceil(bounds.width * scale)),
                     static_cast<int>(std::ceil(bounds.height * scale)), 24);
    {
        wxMemoryDC dc(scratch);
        if (wxGraphicsContext* scratchGC = dc.GetGraphicsContext())
            scratchGC->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetBackground(wxBrush(ground));
        dc.Clear();
        dc.SetUserScale(scale, scale);
        dc.SetDeviceOrigin(static_cast<int>(std::lround(-bounds.x * scale)),
                           static_cast<int>(std::lround(-bounds.y * scale)));
        Paint(dc, colour);
    }
    const wxImage painted = scratch.ConvertToImage();

    runs.clear();
    for (int y = 0; y < painted.GetHeight(); ++y)
        for (int x = 0; x < painted.GetWidth();)
        {
            const auto mine = [&](int px) {
                return painted.GetRed(px, y) != ground.Red() || painted.GetGreen(px, y) != ground.Green() ||
                       painted.GetBlue(px, y) != ground.Blue();
            };
            if (!mine(x))
            {
                ++x;
                continue;
            }
            const int first = x;
            while (x < painted.GetWidth() && mine(x))
                ++x;
            runs.push_back({first, y, x - first});
        }
    runsRect = bounds;
    runsScale = scale;
    return true;
}

void dmPolygonShape::Paint(wxDC& dc, const wxColour& colour) const
{
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawPolygon(static_cast<int>(pixelVertices.size()), pixelVertices.data(), 0, 0, wxODDEVEN_RULE);
}

wxRect dmPolygonShape::GetBounds() const
{
    if (pixelVertices.empty())
        return wxRect();
    wxRect bounds(pixelVertices.front(), wxSize(1, 1));
    for (const wxPoint& p : pixelVertices)
        bounds.Union(wxRect(p, wxSize(1, 1)));
    // The pen may reach one pixel past the outline.
    return bounds.Inflate(1);
}

dmCircleShape::dmCircleShape(dmBackBuffer& b, const wxString& colour, float r) : dmShape(b, colour), radius(r)
{
}

int dmCircleShape::Diameter() const
{
    const float d = radius * 2;
    if (!(d > 0))
        return 0;
    return d < static_cast<float>(INT_MAX / 2) ? static_cast<int>(d) : INT_MAX / 2;
}

void dmCircleShape::Paint(wxDC& dc, const wxColour& colour) const
{
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    const wxPoint& corner = pixelVertices.front();
    const int d = Diameter();
    dc.DrawEllipse(corner.x, corner.y, d, d);
}

wxRect dmCircleShape::GetBounds() const
{
    if (pixelVertices.empty())
        return wxRect();
    return wxRect(pixelVertices.front(), wxSize(Diameter() + 1, Diameter() + 1)).Inflate(1);
}
