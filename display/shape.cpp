#include "display/shape.h"

#include <climits>
#include <cmath>
#include <numbers>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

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

// Shapes larger than this on either side (a window of absurd size) are drawn directly rather
// than kept as pictures.
constexpr int maxSpriteSide = 1024;
} // namespace

dmShape::dmShape(wxWindow* w, const wxString& colour) : window(w), colourName(colour)
{
}

void dmShape::AddVertex(float x, float y)
{
    exactVertices.emplace_back(x, y);
    pixelVertices.emplace_back(RoundToPixel(x), RoundToPixel(y));
    spriteRect = wxRect();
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
    spriteRect = wxRect();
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
    dmBackBuffer& buffer = dmBackBuffer::For(window);
    const bool toggled = lastLit >= 0 && lastLit != static_cast<int>(lit);
    lastLit = lit ? 1 : 0;
    wxGraphicsContext* gc = toggled || !spriteRect.IsEmpty() ? buffer.DC().GetGraphicsContext() : nullptr;
    if (gc && MakeSprites(*gc))
        gc->DrawBitmap(lit ? litSprite : unlitSprite, spriteRect.x, spriteRect.y, spriteRect.width,
                       spriteRect.height);
    else
        Paint(buffer.DC(), NamedColour(lit ? colourName : wxString("BLACK")));
    buffer.Flush(GetBounds());
}

bool dmShape::MakeSprites(wxGraphicsContext& gc)
{
    if (!spriteRect.IsEmpty())
        return true;
    const wxRect bounds = GetBounds();
    if (bounds.IsEmpty() || bounds.width > maxSpriteSide || bounds.height > maxSpriteSide)
        return false;

    // The shape painted as the backing bitmap paints it (no antialiasing, the same device
    // coordinates) on a ground its colour cannot be mistaken for.
    const wxColour colour = NamedColour(colourName);
    const wxColour ground = colour == *wxBLACK ? *wxWHITE : *wxBLACK;
    wxBitmap scratch(bounds.width, bounds.height, 24);
    {
        wxMemoryDC dc(scratch);
        if (wxGraphicsContext* scratchGC = dc.GetGraphicsContext())
            scratchGC->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetBackground(wxBrush(ground));
        dc.Clear();
        dc.SetDeviceOrigin(-bounds.x, -bounds.y);
        Paint(dc, colour);
    }
    const wxImage painted = scratch.ConvertToImage();

    wxImage lit(bounds.width, bounds.height);
    wxImage unlit(bounds.width, bounds.height); // black
    lit.SetRGB(wxRect(0, 0, bounds.width, bounds.height), colour.Red(), colour.Green(), colour.Blue());
    lit.InitAlpha();
    unlit.InitAlpha();
    for (int y = 0; y < bounds.height; ++y)
        for (int x = 0; x < bounds.width; ++x)
        {
            const bool mine = painted.GetRed(x, y) != ground.Red() || painted.GetGreen(x, y) != ground.Green() ||
                              painted.GetBlue(x, y) != ground.Blue();
            const unsigned char alpha = mine ? wxALPHA_OPAQUE : wxALPHA_TRANSPARENT;
            lit.SetAlpha(x, y, alpha);
            unlit.SetAlpha(x, y, alpha);
        }
    litSprite = gc.CreateBitmapFromImage(lit);
    unlitSprite = gc.CreateBitmapFromImage(unlit);
    spriteRect = bounds;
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
