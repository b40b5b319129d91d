// In a program of its own: an error turns the X11 fast path off for the rest of the process.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "display/x11present.h"
#include "tests/display/canvas.h"

// Last: X11's headers define names (None, Status) that others use.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace
{
// The server answers the first put with an error when the window's X window is gone behind the
// toolkit's back (destroyed by another client, before the toolkit has heard of it). The unit says
// no, so that the caller repaints, and says no from then on, to every window, in every unit,
// although the next window is a sound one. (The toolkit warns on standard error as it tears down
// the window it lost.)
TEST(X11PresentError, AnErrorTurnsItOffForTheSession)
{
    const std::vector<std::uint32_t> pixels(400 * 300, 0x00ffffff);
    const dmPixelImage image{reinterpret_cast<const unsigned char*>(pixels.data()), 400, 300, 400 * 4};
    const wxRect rect(10, 10, 20, 20);

    auto* gone = new wxFrame(nullptr, wxID_ANY, "gone", wxDefaultPosition, wxSize(400, 300));
    gone->Show();
    dmSettle();
    GdkWindow* native = gdk_window_get_toplevel(gone->GTKGetDrawingWindow());
    Display* other = XOpenDisplay(gdk_display_get_name(gdk_display_get_default()));
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, GDK_WINDOW_XID(native));
    XSync(other, False);
    XCloseDisplay(other);
    {
        dmX11Present present;
        EXPECT_FALSE(present.Present(gone, image, 1, rect));
    }
    dmSettle();

    auto* sound = new wxFrame(nullptr, wxID_ANY, "sound", wxDefaultPosition, wxSize(400, 300));
    sound->Show();
    dmSettle();
    dmX11Present present;
    EXPECT_FALSE(present.Present(sound, image, 1, rect));
    sound->Destroy();
    gone->Destroy();
    dmPumpEvents();
}
} // namespace
