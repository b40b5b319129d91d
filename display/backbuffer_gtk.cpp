// The members of dmBackBuffer that go past the toolkit to cairo. With GTK 3 the memory DC draws
// into a cairo image surface and every paint comes with a cairo context, so the bitmap's pixels
// can be written and copied without a wxDC in between. Elsewhere these find no surface, and the
// portable paths in backbuffer.cpp do all the drawing and painting.
#include "display/backbuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <wx/colour.h>
#include <wx/graphics.h>
#include <wx/region.h>
#include <wx/window.h>

#ifdef __WXGTK3__
#include <cairo.h>
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib-xcb.h>
#include <gdk/gdkx.h>
#include <xcb/xcb.h>
#endif

void* dmBackBuffer::DrawingSurface()
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* context = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    return context ? cairo_get_target(context) : nullptr;
}

// The DC may have let go of the surface found at selection; then it is not the bitmap's.
bool dmBackBuffer::PixelsAtHand()
{
    return pixels.surface && DrawingSurface() == pixels.surface;
}

// Only a surface whose rows can be addressed as 32-bit pixels from the bitmap's corner qualifies;
// SetPixels relies on all of it.
void dmBackBuffer::FindPixels()
{
    auto* surface = static_cast<cairo_surface_t*>(DrawingSurface());
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    double dx = 0;
    double dy = 0;
    cairo_surface_get_device_offset(surface, &dx, &dy);
    // The runs are placed in whole pixels of the surface: the window's to the bitmap's must be a
    // whole number.
    if ((format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) || dx != 0 || dy != 0 ||
        scale != static_cast<int>(scale))
        return;
    cairo_surface_flush(surface);
    if (unsigned char* data = cairo_image_surface_get_data(surface))
        pixels = {surface, data, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                  cairo_image_surface_get_stride(surface)};
}

// A paint DC would first set itself up with the window's font and colours, making a font every
// time, though the copy needs neither. The paint's cairo context is at hand, and the bitmap's
// pixels are a cairo surface too, so the surface is copied onto it directly.
bool dmBackBuffer::CopyToPaintContext()
{
    cairo_t* target = window->GTKPaintContext();
    auto* source = static_cast<cairo_surface_t*>(DrawingSurface());
    if (!target || !source)
        return false;
    const Painting painting(*this);
    cairo_surface_flush(source);
    cairo_save(target);
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    // The paint's context is in window pixels and the bitmap in the screen's: one of the bitmap's
    // pixels goes to one of the screen's.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_matrix_t toBitmap;
    cairo_matrix_init_scale(&toBitmap, scale, scale);
    cairo_pattern_set_matrix(pattern, &toBitmap);
    cairo_set_source(target, pattern);
    cairo_pattern_destroy(pattern);
    for (wxRegionIterator it(window->GetUpdateRegion()); it; ++it)
    {
        const wxRect r = it.GetRect();
        cairo_rectangle(target, r.x, r.y, r.width, r.height);
    }
    cairo_fill(target);
    cairo_restore(target);
    return true;
}

#ifdef GDK_WINDOWING_X11
namespace
{
// Whether an X visual keeps a pixel as the bitmap does: 24 bits of colour, red on top.
bool SameAsBitmap(GdkVisual* visual)
{
    guint32 red = 0;
    guint32 green = 0;
    guint32 blue = 0;
    gdk_visual_get_red_pixel_details(visual, &red, nullptr, nullptr);
    gdk_visual_get_green_pixel_details(visual, &green, nullptr, nullptr);
    gdk_visual_get_blue_pixel_details(visual, &blue, nullptr, nullptr);
    return gdk_visual_get_depth(visual) == 24 && red == 0xff0000 && green == 0x00ff00 && blue == 0x0000ff;
}

// Whether the server reads a 24-bit image as the bitmap holds it in memory: 32 bits a pixel, rows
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

// Whether the rectangle lies inside the window and under none of its shown child windows (the
// key legend's, say). Asked at every change, so without making anything.
bool AllItsOwn(GdkWindow* window, const wxRect& rect)
{
    if (rect.x < 0 || rect.y < 0 || rect.GetRight() >= gdk_window_get_width(window) ||
        rect.GetBottom() >= gdk_window_get_height(window))
        return false;
    for (GList* child = gdk_window_peek_children(window); child; child = child->next)
    {
        auto* over = static_cast<GdkWindow*>(child->data);
        if (!gdk_window_is_visible(over))
            continue;
        int x = 0;
        int y = 0;
        gdk_window_get_position(over, &x, &y);
        if (rect.Intersects(wxRect(x, y, gdk_window_get_width(over), gdk_window_get_height(over))))
            return false;
    }
    return true;
}
} // namespace

// A running clock changes a digit ten times a second. Through the toolkit each change is a
// repaint: a round trip to the server (Update), the widget tree walked, a buffer made for the area,
// and the pixels sent through shared memory, whose use cairo tracks by an event it sends itself
// and then wakes up for. On X11 the changed pixels go straight into the window in one request
// instead, and a running clock wakes the program once per timer notification, as an idle timer
// does.
//
// The requests go out through XCB on the toolkit's connection, each with its error (if the server
// ever had one) discarded: no round trip, nothing left behind per request, and no error reaching
// the toolkit's handler, which would end the program.
bool dmBackBuffer::ShowNow(const wxRect& rect)
{
    GdkWindow* drawing = window->GTKGetDrawingWindow();
    if (!drawing || !GDK_IS_X11_WINDOW(drawing) || !PixelsAtHand())
        return false;
    if (!gdk_window_is_viewable(drawing))
        return true; // put on the screen by the paint when it is shown
    if (!AllItsOwn(drawing, rect))
        return false;
    // The toolkit's windows inside the frame have no X window of their own: draw into the one
    // that has, where this one lies.
    GdkWindow* native = drawing;
    int x = rect.x;
    int y = rect.y;
    while (native && !gdk_window_has_native(native))
    {
        int dx = 0;
        int dy = 0;
        gdk_window_get_position(native, &dx, &dy);
        x += dx;
        y += dy;
        native = gdk_window_get_parent(native);
    }
    if (!native || !GDK_IS_X11_WINDOW(native) || !SameAsBitmap(gdk_window_get_visual(native)) ||
        gdk_window_get_scale_factor(native) != static_cast<int>(scale))
        return false;

    const int factor = static_cast<int>(scale);
    const int left = std::max(0, rect.x * factor);
    const int top = std::max(0, rect.y * factor);
    const int width = std::min(pixels.width, (rect.x + rect.width) * factor) - left;
    const int height = std::min(pixels.height, (rect.y + rect.height) * factor) - top;
    if (width <= 0 || height <= 0)
        return true;
    // A whole window's pixels (a layout, a full redraw) are better sent the toolkit's way, through
    // shared memory, than down the socket: a clock's change is a few digits, far less than this.
    constexpr long long largestDirect = 512 * 512;
    if (static_cast<long long>(width) * height > largestDirect)
        return false;

    auto* connection = XGetXCBConnection(GDK_WINDOW_XDISPLAY(native));
    if (connection != direct.connection)
    {
        ReleaseShowNow();
        direct.connection = connection;
        direct.usable = SameImageFormat(connection);
        direct.maxRequestBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    if (!direct.usable || bytes + sizeof(xcb_put_image_request_t) > direct.maxRequestBytes)
        return false;

    const xcb_window_t target = static_cast<xcb_window_t>(GDK_WINDOW_XID(native));
    if (!direct.gc || direct.window != target)
    {
        if (direct.gc)
            xcb_discard_reply(connection, xcb_free_gc_checked(connection, direct.gc).sequence);
        direct.gc = xcb_generate_id(connection);
        xcb_discard_reply(connection, xcb_create_gc_checked(connection, direct.gc, target, 0, nullptr).sequence);
        direct.window = target;
    }
    // The rectangle's rows, one after another, as the request carries them.
    cairo_surface_flush(static_cast<cairo_surface_t*>(pixels.surface));
    direct.rows.resize(bytes);
    for (int row = 0; row < height; ++row)
        std::memcpy(direct.rows.data() + static_cast<std::size_t>(row) * rowBytes,
                    pixels.data + static_cast<std::size_t>(top + row) * static_cast<std::size_t>(pixels.stride) +
                        static_cast<std::size_t>(left) * 4,
                    rowBytes);
    const xcb_void_cookie_t put = xcb_put_image_checked(
        connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target, direct.gc, static_cast<std::uint16_t>(width),
        static_cast<std::uint16_t>(height), static_cast<std::int16_t>(x * factor), static_cast<std::int16_t>(y * factor),
        0, 24, static_cast<std::uint32_t>(bytes), direct.rows.data());
    xcb_discard_reply(connection, put.sequence);
    // XCB keeps a note of each request whose error it is to discard until the server has answered
    // a later one, and nothing else may come back while a clock runs. A request with a reply, itself
    // discarded, every so often lets it forget them: the reply wakes the program once more every
    // few seconds.
    if (++direct.unanswered >= 64)
    {
        xcb_discard_reply(connection, xcb_get_input_focus(connection).sequence);
        direct.unanswered = 0;
    }
    xcb_flush(connection);
    return true;
}

void dmBackBuffer::ReleaseShowNow()
{
    auto* connection = static_cast<xcb_connection_t*>(direct.connection);
    if (connection && direct.gc)
    {
        xcb_discard_reply(connection, xcb_free_gc_checked(connection, direct.gc).sequence);
        xcb_flush(connection);
    }
    direct.gc = 0;
    direct.window = 0;
}
#else
bool dmBackBuffer::ShowNow(const wxRect&)
{
    return false;
}

void dmBackBuffer::ReleaseShowNow()
{
}
#endif

bool dmBackBuffer::SetPixels(const std::vector<dmPixelRun>& runs, const wxPoint& offset, const wxColour& colour)
{
    if (!PixelsAtHand())
        return false;
    auto* surface = static_cast<cairo_surface_t*>(pixels.surface);
    cairo_surface_flush(surface);
    unsigned char* const data = pixels.data;
    const int width = pixels.width;
    const int height = pixels.height;
    const int stride = pixels.stride;
    // Both formats keep a pixel in 32 bits, alpha (or nothing) on top, then red, green, blue.
    const std::uint32_t pixel = 0xff000000u | static_cast<std::uint32_t>(colour.Red()) << 16 |
                                static_cast<std::uint32_t>(colour.Green()) << 8 | colour.Blue();
    long long top = height;
    long long bottom = -1;
    long long left = width;
    long long right = -1;
    const long long factor = static_cast<long long>(scale);
    const long long offsetX = offset.x * factor;
    const long long offsetY = offset.y * factor;
    for (const dmPixelRun& run : runs)
    {
        const long long y = static_cast<long long>(run.y) + offsetY;
        const long long first = std::max(0LL, static_cast<long long>(run.x) + offsetX);
        const long long end = std::min(static_cast<long long>(width), static_cast<long long>(run.x) + offsetX + run.length);
        if (y < 0 || y >= height || first >= end)
            continue;
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        std::fill(row + first, row + end, pixel);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, first);
        right = std::max(right, end - 1);
    }
    // Memory written behind cairo's back must be declared before cairo uses the surface again, as
    // it may hold cached copies of the area.
    if (bottom >= top)
        cairo_surface_mark_dirty_rectangle(surface, static_cast<int>(left), static_cast<int>(top),
                                           static_cast<int>(right - left + 1), static_cast<int>(bottom - top + 1));
    return true;
}

#else

void* dmBackBuffer::DrawingSurface()
{
    return nullptr;
}

void dmBackBuffer::FindPixels()
{
}

bool dmBackBuffer::CopyToPaintContext()
{
    return false;
}

bool dmBackBuffer::PixelsAtHand()
{
    return false;
}

bool dmBackBuffer::ShowNow(const wxRect&)
{
    return false;
}

void dmBackBuffer::ReleaseShowNow()
{
}

bool dmBackBuffer::SetPixels(const std::vector<dmPixelRun>&, const wxPoint&, const wxColour&)
{
    return false;
}

#endif
