#include "display/shape.h"

#include <climits>
#include <cmath>
#include <numbers>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "display/backbuffer.h"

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

// The colour database's idea of a name: "GREEN" is (0, 255, 0) there, while wxColour("GREEN")
// on GTK is the CSS green (0, 128, 0).
wxColour NamedColour(const wxString& name)
{
    return wxTheColourDatabase->Find(name);
}
} // namespace

dmShape::dmShape(wxWindow* w, const wxString& colour) : window(w), colourName(colour)
{
}

void dmShape::AddVertex(float x, float y)
{
    exactVertices.emplace_back(x, y);
    pixelVertices.emplace_back(RoundToPixel(x), RoundToPixel(y));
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
}

void dmShape::DrawLit()
{
    Draw(colourName);
}

// The lit shape painted black with the same pen and brush: the same pixels as drawing it with
// wxCLEAR, without relying on a raster operation the toolkit may not honour.
void dmShape::DrawUnlit()
{
    Draw("BLACK");
}

void dmPolygonShape::Draw(const wxString& colour)
{
    if (pixelVertices.empty())
        return;
    dmBackBuffer& buffer = dmBackBuffer::For(window);
    wxDC& dc = buffer.DC();
    const wxColour c = NamedColour(colour);
    dc.SetPen(wxPen(c, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
    dc.DrawPolygon(static_cast<int>(pixelVertices.size()), pixelVertices.data(), 0, 0, wxODDEVEN_RULE);
    buffer.Flush(GetBounds());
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

dmCircleShape::dmCircleShape(wxWindow* w, const wxString& colour, float r) : dmShape(w, colour), radius(r)
{
}

int dmCircleShape::Diameter() const
{
    const float d = radius * 2;
    if (!(d > 0))
        return 0;
    return d < static_cast<float>(INT_MAX / 2) ? static_cast<int>(d) : INT_MAX / 2;
}

void dmCircleShape::Draw(const wxString& colour)
{
    if (pixelVertices.empty())
        return;
    dmBackBuffer& buffer = dmBackBuffer::For(window);
    wxDC& dc = buffer.DC();
    const wxColour c = NamedColour(colour);
    dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(c, 1, wxPENSTYLE_SOLID));
    const wxPoint& corner = pixelVertices.front();
    const int d = Diameter();
    dc.DrawEllipse(corner.x, corner.y, d, d);
    buffer.Flush(GetBounds());
}

wxRect dmCircleShape::GetBounds() const
{
    if (pixelVertices.empty())
        return wxRect();
    return wxRect(pixelVertices.front(), wxSize(Diameter() + 1, Diameter() + 1)).Inflate(1);
}
