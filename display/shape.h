#pragma once

#include <vector>

#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

class wxWindow;

// One outline of a seven-segment figure, drawn into the window's backing bitmap. The exact
// geometry is kept in doubles and every transform acts on it; the rounded pixel points are
// recomputed after each transform so that drawing never has to compute geometry.
class dmShape : public wxObject
{
public:
    dmShape(wxWindow* window, const wxString& colourName);

    void AddVertex(float x, float y);
    void Translate(float dx, float dy);
    void Scale(float sx, float sy);
    void Slant(float angleDegrees);

    virtual void DrawLit();
    // Paints the shape's area black, outline included.
    virtual void DrawUnlit();

    const std::vector<wxRealPoint>& GetExactVertices() const { return exactVertices; }
    const std::vector<wxPoint>& GetPixelVertices() const { return pixelVertices; }
    // The pixels a draw may touch, outline included.
    virtual wxRect GetBounds() const = 0;

protected:
    // Draws in the colour named, and puts the changed pixels on the screen.
    virtual void Draw(const wxString& colour) = 0;

    wxWindow* window;
    wxString colourName;
    std::vector<wxRealPoint> exactVertices;
    std::vector<wxPoint> pixelVertices;

private:
    void Recompute();
};

// A filled polygon through its vertices, in list order.
class dmPolygonShape : public dmShape
{
public:
    using dmShape::dmShape;

    wxRect GetBounds() const override;

protected:
    void Draw(const wxString& colour) override;
};

// A filled circle. Its one vertex is the top-left corner of the square that bounds it.
class dmCircleShape : public dmShape
{
public:
    dmCircleShape(wxWindow* window, const wxString& colourName, float radius);

    wxRect GetBounds() const override;
    float GetRadius() const { return radius; }

protected:
    void Draw(const wxString& colour) override;

private:
    int Diameter() const;

    float radius;
};
