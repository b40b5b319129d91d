#pragma once

#include "tests/common/guitest.h"

#include <ostream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "display/backbuffer.h"

// Readable failure messages for the toolkit's geometry.
inline void PrintTo(const wxPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const wxRect& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

// A plain top-level window whose backing bitmap the display code draws into. The bitmap is
// filled with a colour no drawing uses, so a test sees exactly which pixels were painted, black
// ones included.
class dmCanvasTest : public testing::Test
{
public:
    static constexpr unsigned char groundRed = 200;

protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxDefaultPosition, wxSize(800, 600));
        Fill(wxColour(groundRed, 0, 0));
    }
    void TearDown() override
    {
        frame->Destroy();
        dmPumpEvents();
    }

    dmBackBuffer& Buffer() { return dmBackBuffer::For(frame); }
    void Fill(const wxColour& colour)
    {
        wxDC& dc = Buffer().DC();
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
    }
    wxImage Pixels() { return Buffer().Snapshot(); }

    wxFrame* frame = nullptr;
};

inline bool dmIsColour(const wxImage& image, int x, int y, unsigned char r, unsigned char g, unsigned char b)
{
    return image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
}
inline bool dmIsGreen(const wxImage& image, int x, int y)
{
    return dmIsColour(image, x, y, 0, 255, 0);
}
inline bool dmIsRed(const wxImage& image, int x, int y)
{
    return dmIsColour(image, x, y, 255, 0, 0);
}
inline bool dmIsBlack(const wxImage& image, int x, int y)
{
    return dmIsColour(image, x, y, 0, 0, 0);
}
inline bool dmIsWhite(const wxImage& image, int x, int y)
{
    return dmIsColour(image, x, y, 255, 255, 255);
}
inline bool dmIsGround(const wxImage& image, int x, int y)
{
    return dmIsColour(image, x, y, dmCanvasTest::groundRed, 0, 0);
}

// The segments of a digit by their bits, and the figures a player must see.
enum dmSegmentBit
{
    Top = 1,
    UpperRight = 2,
    LowerRight = 4,
    Bottom = 8,
    LowerLeft = 16,
    UpperLeft = 32,
    Middle = 64,
};
inline constexpr int dmFigures[10] = {
    Top | UpperRight | LowerRight | Bottom | LowerLeft | UpperLeft,
    UpperRight | LowerRight,
    Top | UpperRight | Middle | LowerLeft | Bottom,
    Top | UpperRight | Middle | LowerRight | Bottom,
    UpperLeft | Middle | UpperRight | LowerRight,
    Top | UpperLeft | Middle | LowerRight | Bottom,
    Top | UpperLeft | Middle | LowerLeft | LowerRight | Bottom,
    Top | UpperRight | LowerRight,
    Top | UpperRight | LowerRight | Bottom | LowerLeft | UpperLeft | Middle,
    Top | UpperLeft | UpperRight | Middle | LowerRight | Bottom,
};
