#include "display/backbuffer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include <wx/colour.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/region.h>
#include <wx/window.h>

#ifdef __WXGTK3__
#include <cairo.h>
#endif

namespace
{
using Registry = std::map<const wxWindow*, std::unique_ptr<dmBackBuffer>>;

// Never destroyed: buffers are removed as their windows go, and the toolkit may tear windows down
// after static destructors would already have run.
Registry& Buffers()
{
    static Registry* buffers = new Registry;
    return *buffers;
}

wxRect Unite(const wxRect& a, const wxRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return a.Union(b);
}
} // namespace

dmBackBuffer& dmBackBuffer::For(wxWindow* window)
{
    Registry& buffers = Buffers();
    const auto found = buffers.find(window);
    if (found != buffers.end())
        return *found->second;

    auto& buffer = buffers[window];
    buffer.reset(new dmBackBuffer(window));
    // A running clock repaints a small rectangle twenty times a second, and the toolkit's own
    // work around each paint would cost more than the copy itself: erasing the background first
    // (pointless, the paint covers all it is asked to), and setting up each paint's DC with the
    // window's font and colours, which the theme is asked for again every time unless the window
    // has its own. Neither changes a pixel: the paint covers the whole update region and draws
    // no text, and the attributes pinned are the ones in force.
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    window->SetOwnFont(window->GetFont());
    window->SetOwnForegroundColour(window->GetForegroundColour());
    window->SetOwnBackgroundColour(window->GetBackgroundColour());
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        // Children's destroy events do not reach here, but be sure it is this window going.
        if (event.GetEventObject() == window)
            Buffers().erase(window);
        event.Skip();
    });
    window->Bind(wxEVT_SIZE, [window](wxSizeEvent& event) {
        const auto it = Buffers().find(window);
        if (it != Buffers().end())
            it->second->Grow(window->GetClientSize());
        event.Skip();
    });
    return *buffer;
}

bool dmBackBuffer::Exists(const wxWindow* window)
{
    return Buffers().count(window) != 0;
}

dmBackBuffer::dmBackBuffer(wxWindow* w) : window(w)
{
    Grow(wxSize(1, 1));
}

dmBackBuffer::~dmBackBuffer()
{
    dc.SelectObject(wxNullBitmap);
}

void dmBackBuffer::Grow(const wxSize& needed)
{
    const wxSize outer = window->GetSize();
    const wxSize client = window->GetClientSize();
    const wxSize old = bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
    const int width = std::max({needed.x, outer.x, client.x, old.x, 1});
    const int height = std::max({needed.y, outer.y, client.y, old.y, 1});
    if (bitmap.IsOk() && width == old.x && height == old.y)
        return;

    // No alpha channel: a cleared pixel is black, never transparent.
    wxBitmap grown(width, height, 24);
    {
        wxMemoryDC target(grown);
        target.SetBackground(*wxBLACK_BRUSH);
        target.Clear();
        if (bitmap.IsOk())
            target.Blit(0, 0, old.x, old.y, &dc, 0, 0);
    }
    dc.SelectObject(wxNullBitmap);
    bitmap = grown;
    Select();
}

void dmBackBuffer::Select()
{
    dc.SelectObject(bitmap);
    // Antialiased edges would leave half-lit pixels around every segment and make a dark
    // segment leave a faint green rim when painted over.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);

    pixels = Pixels();
#ifdef __WXGTK3__
    auto* surface = static_cast<cairo_surface_t*>(DrawingSurface());
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    double dx = 0;
    double dy = 0;
    cairo_surface_get_device_offset(surface, &dx, &dy);
    if ((format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) || dx != 0 || dy != 0)
        return;
    cairo_surface_flush(surface);
    if (unsigned char* data = cairo_image_surface_get_data(surface))
        pixels = {surface, data, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                  cairo_image_surface_get_stride(surface)};
#endif
}

void dmBackBuffer::Flush(const wxRect& rect)
{
    if (rect.IsEmpty())
        return;
    if (batchDepth > 0)
        pending = Unite(pending, rect);
    else if (paintDepth == 0)
        Show(rect);
}

void dmBackBuffer::Show(const wxRect& rect)
{
    // The plain window's refresh, not the frame's: a top-level window's own Refresh ignores the
    // rectangle and repaints the whole window with all its children (the legend's HTML among
    // them), which at 20 ticks a second cost more than everything else the clock does.
    window->wxWindow::Refresh(false, &rect);
    window->Update();
}

void dmBackBuffer::PaintTo(wxDC& paintDC, const wxRegion& updateRegion)
{
    const Painting painting(*this);
    for (wxRegionIterator it(updateRegion); it; ++it)
    {
        const wxRect r = it.GetRect();
        paintDC.Blit(r.x, r.y, r.width, r.height, &dc, r.x, r.y);
    }
}

void dmBackBuffer::Paint()
{
    if (CopyToPaintContext())
        return;
    wxPaintDC paintDC(window);
    PaintTo(paintDC, window->GetUpdateRegion());
}

// A running clock paints ten times a second, and a paint DC first sets itself up with the window's
// font and colours (a font is made for it every time), which cost more than the copy itself. With
// GTK 3 the paint's cairo context is at hand, and the bitmap's pixels are a cairo surface too.
bool dmBackBuffer::CopyToPaintContext()
{
#ifdef __WXGTK3__
    cairo_t* target = window->GTKPaintContext();
    auto* source = static_cast<cairo_surface_t*>(DrawingSurface());
    if (!target || !source)
        return false;
    const Painting painting(*this);
    cairo_surface_flush(source);
    cairo_save(target);
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(target, source, 0, 0);
    for (wxRegionIterator it(window->GetUpdateRegion()); it; ++it)
    {
        const wxRect r = it.GetRect();
        cairo_rectangle(target, r.x, r.y, r.width, r.height);
    }
    cairo_fill(target);
    cairo_restore(target);
    return true;
#else
    return false;
#endif
}

void* dmBackBuffer::DrawingSurface()
{
#ifdef __WXGTK3__
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* context = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    return context ? cairo_get_target(context) : nullptr;
#else
    return nullptr;
#endif
}

bool dmBackBuffer::SetPixels(const std::vector<dmPixelRun>& runs, const wxPoint& offset, const wxColour& colour)
{
#ifdef __WXGTK3__
    // The DC may have let go of the surface found at selection; then this is not the bitmap's.
    if (!pixels.surface || DrawingSurface() != pixels.surface)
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
    for (const dmPixelRun& run : runs)
    {
        const long long y = static_cast<long long>(run.y) + offset.y;
        const long long first = std::max(0LL, static_cast<long long>(run.x) + offset.x);
        const long long end = std::min(static_cast<long long>(width), static_cast<long long>(run.x) + offset.x + run.length);
        if (y < 0 || y >= height || first >= end)
            continue;
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        std::fill(row + first, row + end, pixel);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, first);
        right = std::max(right, end - 1);
    }
    if (bottom >= top)
        cairo_surface_mark_dirty_rectangle(surface, static_cast<int>(left), static_cast<int>(top),
                                           static_cast<int>(right - left + 1), static_cast<int>(bottom - top + 1));
    return true;
#else
    (void)runs;
    (void)offset;
    (void)colour;
    return false;
#endif
}

wxImage dmBackBuffer::Snapshot()
{
    // The bitmap's pixels are brought up to date with the DC's drawing only when the DC lets go
    // of it; the DC's pens and brushes are set afresh by every drawing anyway.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    Select();
    return image;
}

dmBackBuffer::Batch::Batch(dmBackBuffer& b) : buffer(b)
{
    ++buffer.batchDepth;
}

dmBackBuffer::Batch::~Batch()
{
    if (--buffer.batchDepth > 0)
        return;
    const wxRect changed = buffer.pending;
    buffer.pending = wxRect();
    if (!changed.IsEmpty() && buffer.paintDepth == 0)
        buffer.Show(changed);
}

dmBackBuffer::Painting::Painting(dmBackBuffer& b) : buffer(b)
{
    ++buffer.paintDepth;
}

dmBackBuffer::Painting::~Painting()
{
    --buffer.paintDepth;
}
