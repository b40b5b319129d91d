#include <functional>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/region.h>

#include "display/backbuffer.h"
#include "display/clockface.h"
#include "engine/time.h"
#include "tests/display/canvas.h"

namespace
{
// The screen as it is now inside the frame's client area, read on the toolkit's own connection to
// the X server, so after whatever was sent before.
wxImage ClientOnScreen(wxFrame* frame)
{
    const wxSize client = frame->GetClientSize();
    wxBitmap screen(client.x, client.y, 24);
    {
        wxMemoryDC copy(screen);
        wxScreenDC screenDC;
        const wxPoint origin = frame->ClientToScreen(wxPoint(0, 0));
        copy.Blit(0, 0, client.x, client.y, &screenDC, origin.x, origin.y);
    }
    return screen.ConvertToImage();
}

// A shown window that paints as the main window does, and counts its paints.
class PaintedWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "painted", wxDefaultPosition, wxSize(800, 600));
        frame->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            ++paints;
            painted = frame->GetUpdateRegion().GetBox();
            dmBackBuffer& buffer = dmBackBuffer::For(frame);
            if (redrawWhilePainting)
            {
                const dmBackBuffer::Painting painting(buffer);
                redrawWhilePainting();
            }
            buffer.Paint();
        });
        frame->Show();
        dmSettle();
        const wxSize client = frame->GetClientSize();
        face = std::make_unique<dmClockFace>(1, 1, frame, client.x, client.y);
        face->SetShown(1);
        paints = 0;
    }
    void TearDown() override
    {
        face.reset();
        frame->Destroy();
        dmPumpEvents();
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<dmClockFace> face;
    int paints = 0;
    wxRect painted; // the update region of the last paint
    std::function<void()> redrawWhilePainting;
};

// The toolkit's repaint, which a desktop without X11 gets: the painted window's fixture with
// direct drawing off.
class RepaintedWindow : public PaintedWindow
{
protected:
    void SetUp() override
    {
        dmBackBuffer::RepaintOnly(true);
        PaintedWindow::SetUp();
    }
    void TearDown() override
    {
        PaintedWindow::TearDown();
        dmBackBuffer::RepaintOnly(false);
    }
};

// Nine elements, 53 shapes: the screen is updated once, at once, not once per shape.
TEST_F(RepaintedWindow, AChangeIsPaintedAtOnceAndInOnePiece)
{
    face->ShowTime(dmTime(3723400));
    EXPECT_EQ(paints, 1);
    face->Redraw();
    EXPECT_EQ(paints, 2);
    dmSettle();
    EXPECT_EQ(paints, 2);
}

// A running clock changes a few digits twenty times a second: the paint must cover what changed,
// not the whole window with its child windows.
TEST_F(RepaintedWindow, AFlushRepaintsItsRectangleOnly)
{
    const wxRect changed(300, 200, 12, 7);
    dmBackBuffer::For(frame).Flush(changed);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(painted, changed);
}

// What reaches the screen is the bitmap, where a flush asked for it and nowhere else.
void ExpectTheFlushedPartShown(wxFrame* frame, dmClockFace& face)
{
    face.ShowTime(dmTime(3723400));
    dmSettle();
    wxDC& dc = dmBackBuffer::For(frame).DC();
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, 800, 100); // reaches the screen only where flushed
    const wxRect flushed(40, 30, 25, 20);
    dmBackBuffer::For(frame).Flush(flushed);
    dmSettle();

    const wxImage expected = dmBackBuffer::For(frame).Snapshot();
    const wxSize client = frame->GetClientSize();
    const wxImage shown = ClientOnScreen(frame);
    int differing = 0;
    int leaked = 0;
    for (int y = 0; y < client.y; ++y)
        for (int x = 0; x < client.x; ++x)
        {
            // The white band is on the screen only inside the flushed rectangle.
            if (y < 100 && !flushed.Contains(x, y))
                leaked += dmIsWhite(shown, x, y) ? 1 : 0;
            else if (shown.GetRed(x, y) != expected.GetRed(x, y) || shown.GetGreen(x, y) != expected.GetGreen(x, y) ||
                     shown.GetBlue(x, y) != expected.GetBlue(x, y))
                ++differing;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(leaked, 0);
}

// Under X11 a change needs no repaint: the clock's changes are on the screen before the call
// returns, with no event handled in between, and nothing is painted again afterwards.
TEST_F(PaintedWindow, OnX11AChangeIsOnTheScreenWithoutARepaint)
{
    face->ShowTime(dmTime(3723400));
    dmSettle();
    paints = 0;
    const wxRect flushed(40, 30, 25, 20);
    wxDC& dc = dmBackBuffer::For(frame).DC();
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(flushed);
    dmBackBuffer::For(frame).Flush(flushed);

    const wxImage shown = ClientOnScreen(frame);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(dmIsWhite(shown, x, y), flushed.Contains(x, y)) << x << "," << y;
    dmSettle();
    EXPECT_EQ(paints, 0);
}


TEST_F(PaintedWindow, TheFlushedPartOfTheBitmapIsWhatTheScreenShows)
{
    ExpectTheFlushedPartShown(frame, *face);
}

TEST_F(RepaintedWindow, ThePaintPutsTheBitmapOnTheScreen)
{
    ExpectTheFlushedPartShown(frame, *face);
}

TEST_F(PaintedWindow, RedrawingInsideThePaintDoesNotPaintAgain)
{
    redrawWhilePainting = [this] { face->Redraw(); };
    frame->Refresh();
    dmSettle();
    EXPECT_EQ(paints, 1);
}

TEST(BackBuffer, PaintCopiesTheUpdateRegionOnly)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "buffer", wxDefaultPosition, wxSize(200, 100));
    dmBackBuffer& buffer = dmBackBuffer::For(frame);
    buffer.DC().SetBackground(*wxGREEN_BRUSH);
    buffer.DC().Clear();

    wxBitmap screen(200, 100, 24);
    wxMemoryDC screenDC(screen);
    screenDC.SetBackground(*wxRED_BRUSH);
    screenDC.Clear();
    wxRegion update(wxRect(10, 10, 20, 5));
    update.Union(wxRect(100, 50, 3, 30));
    buffer.PaintTo(screenDC, update);
    screenDC.SelectObject(wxNullBitmap);

    const wxImage image = screen.ConvertToImage();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(image.GetGreen(x, y) == 255, update.Contains(x, y) == wxInRegion) << x << "," << y;
    frame->Destroy();
    dmPumpEvents();
}

TEST(BackBuffer, StartsBlackCoversTheWindowAndGoesWithIt)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "buffer", wxDefaultPosition, wxSize(300, 200));
    EXPECT_FALSE(dmBackBuffer::Exists(frame));
    dmBackBuffer& buffer = dmBackBuffer::For(frame);
    EXPECT_EQ(&dmBackBuffer::For(frame), &buffer);
    EXPECT_GE(buffer.GetSize().x, 300);
    EXPECT_GE(buffer.GetSize().y, 200);
    wxImage image = buffer.Snapshot();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            ASSERT_TRUE(dmIsBlack(image, x, y)) << x << "," << y;

    // Growing keeps what was drawn.
    buffer.DC().SetPen(*wxWHITE_PEN);
    buffer.DC().DrawPoint(250, 150);
    frame->SetClientSize(500, 400);
    dmPumpEvents();
    EXPECT_GE(buffer.GetSize().x, 500);
    EXPECT_GE(buffer.GetSize().y, 400);
    image = buffer.Snapshot();
    EXPECT_TRUE(dmIsWhite(image, 250, 150));
    EXPECT_TRUE(dmIsBlack(image, 450, 350));

    frame->Destroy();
    dmPumpEvents();
    EXPECT_FALSE(dmBackBuffer::Exists(frame));
}
} // namespace
