#include "display/x11present.h"

#include "display/accessible.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <wx/thread.h>
#include <wx/window.h>
#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace
{
// Once the server has answered a request with an error, what it was sent is not what was meant
// (a format taken for another, say): the rest of the session goes through the toolkit.
bool failedThisSession = false;

// A whole window's pixels (a layout, a full redraw) are better sent the toolkit's way, through
// shared memory, than down the socket: a clock's change is a few digits, far less than this.
constexpr long long largestArea = 512 * 512;

// Puts sent before the server is made to answer a request: see Present.
constexpr std::size_t mostUnanswered = 64;

bool SwitchedOffByEnvironment()
{
    const char* value = std::getenv(dmX11Present::switchName);
    return value && std::string_view(value) != "" && std::string_view(value) != "0";
}

// Whether an X visual keeps a pixel as the image does: 24 bits of colour, red on top.
bool SameAsImage(GdkVisual* visual)
{
    guint32 red = 0;
    guint32 green = 0;
    guint32 blue = 0;
    gdk_visual_get_red_pixel_details(visual, &red, nullptr, nullptr);
    gdk_visual_get_green_pixel_details(visual, &green, nullptr, nullptr);
    gdk_visual_get_blue_pixel_details(visual, &blue, nullptr, nullptr);
    return gdk_visual_get_depth(visual) == 24 && red == 0xff0000 && green == 0x00ff00 && blue == 0x0000ff;
}

// Whether the server reads a 24-bit image as the image holds it in memory: 32 bits a pixel, rows
// padded to 32 bits, in this machine's byte order.
bool SameImageFormat(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool little = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    if (setup->image_byte_order != (little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return false;
    for (xcb_format_iterator_t it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == 24)
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    return false;
}

// Whether the rectangle lies inside the window's client area and under none of its shown
// children. Asked at every change, so without making anything. The children are the toolkit's,
// not the display system's windows: many (a label) have no window of their own there and draw
// into their parent's, where a put would paint over them until the next repaint. The faces' stand-ins
// for the screen reader paint nothing, and so cover nothing.
bool Uncovered(const wxWindow* window, const wxRect& rect)
{
    if (!wxRect(window->GetClientSize()).Contains(rect))
        return false;
    for (const wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && child->IsShown() && child->GetRect().Intersects(rect) && !dmDrawsNothing(child))
            return false;
    return true;
}

// The GDK window with an X window of its own that holds `drawing`, and where the point lies in it.
GdkWindow* NativeHolder(GdkWindow* drawing, wxPoint& point)
{
    GdkWindow* native = drawing;
    while (native && !gdk_window_has_native(native))
    {
        int dx = 0;
        int dy = 0;
        gdk_window_get_position(native, &dx, &dy);
        point.x += dx;
        point.y += dy;
        native = gdk_window_get_parent(native);
    }
    return native;
}
} // namespace

dmX11Present::dmX11Present() : switchedOff(SwitchedOffByEnvironment())
{
}

dmX11Present::~dmX11Present()
{
    Release();
    if (display)
        g_object_unref(display);
}

void dmX11Present::UseDisplay(void* gdkDisplay)
{
    Release();
    if (display)
        g_object_unref(display);
    // Held, so that whether it is closed can be asked before anything is freed on its connection.
    display = g_object_ref(gdkDisplay);
    auto* c = XGetXCBConnection(GDK_DISPLAY_XDISPLAY(static_cast<GdkDisplay*>(gdkDisplay)));
    connection = c;
    usable = SameImageFormat(c);
    firstChecked = false;
    maxRequestBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4;
}

bool dmX11Present::CheckAnswers()
{
    auto* c = static_cast<xcb_connection_t*>(connection);
    std::size_t answered = 0;
    bool error = false;
    for (const unsigned int sequence : unanswered)
    {
        void* reply = nullptr;
        xcb_generic_error_t* answer = nullptr;
        if (!xcb_poll_for_reply(c, sequence, &reply, &answer))
            break; // neither it nor a later one has been answered yet
        ++answered;
        std::free(reply);
        if (answer)
        {
            error = true;
            std::free(answer);
        }
    }
    unanswered.erase(unanswered.begin(), unanswered.begin() + static_cast<std::ptrdiff_t>(answered));
    return !error;
}

bool dmX11Present::Present(wxWindow* window, const dmPixelImage& image, int scale, const wxRect& rect)
{
    wxASSERT_MSG(wxIsMainThread(), "the X11 fast path shares the toolkit's connection: GUI thread only");
    if (switchedOff || failedThisSession || rect.IsEmpty() || !Uncovered(window, rect))
        return false;
    GdkWindow* drawing = window->GTKGetDrawingWindow();
    if (!drawing || !GDK_IS_X11_WINDOW(drawing) || !gdk_window_is_viewable(drawing))
        return false;
    // The toolkit's windows inside the frame have no X window of their own: draw into the one
    // that has, where this one lies.
    wxPoint at = rect.GetTopLeft();
    GdkWindow* native = NativeHolder(drawing, at);
    if (!native || !GDK_IS_X11_WINDOW(native) || !SameAsImage(gdk_window_get_visual(native)) ||
        gdk_window_get_scale_factor(native) != scale)
        return false;

    const int left = rect.x * scale;
    const int top = rect.y * scale;
    const int width = std::min(image.width, (rect.x + rect.width) * scale) - left;
    const int height = std::min(image.height, (rect.y + rect.height) * scale) - top;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > largestArea)
        return false;

    GdkDisplay* gdkDisplay = gdk_window_get_display(native);
    if (gdkDisplay != display)
        UseDisplay(gdkDisplay);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    if (!usable || bytes + sizeof(xcb_put_image_request_t) > maxRequestBytes)
        return false;

    // The rectangle's rows, one after another, as the request carries them.
    rows.resize(bytes);
    for (int row = 0; row < height; ++row)
        std::memcpy(rows.data() + static_cast<std::size_t>(row) * rowBytes,
                    image.data + static_cast<std::size_t>(top + row) * static_cast<std::size_t>(image.stride) +
                        static_cast<std::size_t>(left) * 4,
                    rowBytes);
    if (Send(static_cast<std::uint32_t>(GDK_WINDOW_XID(native)), at.x * scale, at.y * scale, width, height))
        return true;
    failedThisSession = true;
    // A put the server refused left the screen behind the picture.
    window->Refresh(false);
    return false;
}

// The requests go out through XCB on the toolkit's connection, each checked: an error comes back
// to this unit, not to the toolkit's handler, which would end the program. The first is waited
// for, a round trip once per connection; the others are not, and their answers are read after the
// server has been made to answer, every 64 puts.
bool dmX11Present::Send(std::uint32_t window, int x, int y, int width, int height)
{
    auto* c = static_cast<xcb_connection_t*>(connection);
    // Asking for the answers before the server has been made to answer would cost a read from the
    // socket at every change, to learn nothing.
    if (xcb_connection_has_error(c) || (unanswered.size() >= mostUnanswered && !CheckAnswers()))
        return false;
    xcb_void_cookie_t created{0};
    if (!gc || target != window)
    {
        if (gc)
            xcb_discard_reply(c, xcb_free_gc_checked(c, gc).sequence);
        gc = xcb_generate_id(c);
        created = xcb_create_gc_checked(c, gc, window, 0, nullptr);
        target = window;
    }
    const xcb_void_cookie_t put = xcb_put_image_checked(
        c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, 24, static_cast<std::uint32_t>(rows.size()),
        rows.data());

    if (!firstChecked)
    {
        bool answered = true;
        for (const xcb_void_cookie_t cookie : {created, put})
            if (cookie.sequence)
                if (xcb_generic_error_t* error = xcb_request_check(c, cookie))
                {
                    answered = false;
                    std::free(error);
                }
        firstChecked = answered;
        return answered;
    }
    if (created.sequence)
        unanswered.push_back(created.sequence);
    unanswered.push_back(put.sequence);
    // XCB keeps a note of each checked request until the server has answered it or a later one,
    // and nothing else may come back while a clock runs. A request with a reply, itself discarded,
    // every so often answers them all: the reply wakes the program once more every few seconds.
    if (++sinceAnswer >= mostUnanswered)
    {
        xcb_discard_reply(c, xcb_get_input_focus(c).sequence);
        sinceAnswer = 0;
    }
    xcb_flush(c);
    return true;
}

void dmX11Present::Release()
{
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (c && !gdk_display_is_closed(static_cast<GdkDisplay*>(display)))
    {
        for (const unsigned int sequence : unanswered)
            xcb_discard_reply(c, sequence);
        if (gc)
            xcb_discard_reply(c, xcb_free_gc_checked(c, gc).sequence);
        xcb_flush(c);
    }
    unanswered.clear();
    gc = 0;
    target = 0;
}
