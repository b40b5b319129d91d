#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "display/x11present.h"
#include "tests/display/canvas.h"

// Last: X11's headers define names (None, Status) that others use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace
{
// A picture of one colour, larger than any window here.
struct Picture
{
    explicit Picture(std::uint32_t colour) : pixels(static_cast<std::size_t>(width) * height, colour) {}
    dmPixelImage Image() const
    {
        return {reinterpret_cast<const unsigned char*>(pixels.data()), width, height, width * 4};
    }
    static constexpr int width = 1024;
    static constexpr int height = 1024;
    std::vector<std::uint32_t> pixels;
};

// What the screen shows of the rectangle of the window's client area, read from the X server on
// the toolkit's own connection, so after whatever was sent on it before. (Through a screen DC the
// toolkit may answer from a copy it made earlier.)
wxImage OnScreen(wxWindow* window, const wxRect& rect)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const wxPoint origin = window->ClientToScreen(rect.GetTopLeft());
    XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y,
                             static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    wxImage image(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
        {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
        }
    XDestroyImage(shot);
    return image;
}

bool AllOf(const wxImage& image, unsigned char r, unsigned char g, unsigned char b)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (!dmIsColour(image, x, y, r, g, b))
                return false;
    return true;
}

bool Same(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// Each case: a shown 800 x 600 window, and what is in it or done to it before the rectangle is
// presented. Where the unit says no, nothing of the picture may reach the screen; where it says
// yes, the rectangle shows the picture at once, with no event handled in between.
TEST(X11Present, PresentsOnlyWhereNothingOfTheToolkitsIsInTheWay)
{
    const wxRect small(100, 100, 40, 30);
    struct Case
    {
        const char* name;
        wxRect rect;
        std::function<void(wxFrame*)> prepare;
        bool presented;
    };
    const auto panelAt = [](const wxRect& r) { return [r](wxFrame* f) { new wxPanel(f, wxID_ANY, r.GetTopLeft(), r.GetSize()); }; };
    const Case cases[] = {
        {"nothing over it", small, [](wxFrame*) {}, true},
        {"a child beside it", small, panelAt(wxRect(300, 300, 50, 50)), true},
        {"a hidden child over it", small,
         [](wxFrame* f) { (new wxPanel(f, wxID_ANY, wxPoint(90, 90), wxSize(100, 100)))->Hide(); }, true},
        {"a child window over it", small, panelAt(wxRect(120, 110, 50, 50)), false},
        // A label has no window of its own in the toolkit: it draws into the frame's.
        {"a label over it", small,
         [](wxFrame* f) { new wxStaticText(f, wxID_ANY, "the last save failed", wxPoint(110, 105)); }, false},
        {"a rectangle past the client area's edge", wxRect(780, 100, 40, 30), [](wxFrame*) {}, false},
        {"a large rectangle", wxRect(0, 0, 600, 500), [](wxFrame*) {}, false},
        {"a hidden window", small, [](wxFrame* f) { f->Hide(); }, false},
        {"switched off in the environment", small, [](wxFrame*) { setenv(dmX11Present::switchName, "1", 1); }, false},
    };
    const Picture white(0x00ffffff);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "present", wxDefaultPosition, wxSize(800, 600));
        frame->SetBackgroundColour(*wxBLACK);
        frame->Show();
        c.prepare(frame);
        dmSettle();
        ASSERT_EQ(frame->GetClientSize(), wxSize(800, 600));
        const bool shown = frame->IsShown();
        const wxImage before = shown ? OnScreen(frame, c.rect) : wxImage();

        dmX11Present present;
        EXPECT_EQ(present.Present(frame, white.Image(), 1, c.rect), c.presented);
        if (shown)
        {
            const wxImage after = OnScreen(frame, c.rect);
            if (c.presented)
                EXPECT_TRUE(AllOf(after, 255, 255, 255));
            else
                EXPECT_TRUE(Same(before, after));
        }
        unsetenv(dmX11Present::switchName);
        frame->Destroy();
        dmPumpEvents();
    }
}

// One unit moves from window to window and keeps sending, far past the point where the server is
// made to answer: every change reaches the screen, and the last one is what it shows.
TEST(X11Present, ManyChangesInTwoWindowsAllReachTheScreen)
{
    wxFrame* frames[2];
    for (int i = 0; i < 2; ++i)
    {
        frames[i] = new wxFrame(nullptr, wxID_ANY, "present", wxPoint(i * 400, 0), wxSize(300, 200));
        frames[i]->Show();
    }
    dmSettle();
    const Picture pictures[] = {Picture(0x00ff0000), Picture(0x0000ff00), Picture(0x000000ff)};
    const wxRect rect(20, 20, 60, 40);
    const wxColour colours[] = {*wxRED, *wxGREEN, *wxBLUE};
    wxColour last[2];
    dmX11Present present;
    for (int change = 0; change < 300; ++change)
    {
        const int window = (change / 7) % 2;
        const int colour = window + change % 2;
        ASSERT_TRUE(present.Present(frames[window], pictures[colour].Image(), 1, rect)) << change;
        last[window] = colours[colour];
        if (change % 50 == 0)
            dmPumpEvents(); // the program's own events in between, as while a clock runs
    }
    ASSERT_NE(last[0], last[1]);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(AllOf(OnScreen(frames[i], rect), last[i].Red(), last[i].Green(), last[i].Blue())) << i;
    for (wxFrame* frame : frames)
        frame->Destroy();
    dmPumpEvents();
}
} // namespace
