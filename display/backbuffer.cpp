#include "display/backbuffer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/region.h>
#include <wx/window.h>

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

bool repaintOnly = false;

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
    // A running clock repaints a small rectangle many times a second, and around each paint the
    // toolkit would do work the copy does not need: erasing the background first (the paint covers
    // all it is asked to), and setting up each paint's DC with the window's font and colours, which
    // the theme is asked for again every time unless the window has its own. Neither changes a
    // pixel: the paint covers the whole update region and draws no text, and the attributes pinned
    // are the ones in force.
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

void dmBackBuffer::RepaintOnly(bool on)
{
    repaintOnly = on;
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
    // The screen's scale is whole on the desktops that have one (GTK's); a window moved to a
    // screen of another scale gets a bitmap of that scale, to be drawn afresh.
    const double newScale = std::max(1.0, window->GetContentScaleFactor());
    const bool rescaled = newScale != scale;
    const wxSize old = bitmap.IsOk() && !rescaled ? logicalSize : wxSize(0, 0);
    const int width = std::max({needed.x, outer.x, client.x, old.x, 1});
    const int height = std::max({needed.y, outer.y, client.y, old.y, 1});
    if (bitmap.IsOk() && !rescaled && width == old.x && height == old.y)
        return;

    // No alpha channel: a cleared pixel is black, never transparent. The bitmap is a plain one of
    // the screen's pixels; the DC's user scale (Select) makes window coordinates draw into it.
    const wxSize oldPixels = bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
    scale = newScale;
    wxBitmap grown(DevicePixels(width), DevicePixels(height), 24);
    {
        wxMemoryDC target(grown);
        target.SetBackground(*wxBLACK_BRUSH);
        target.Clear();
        if (bitmap.IsOk() && !rescaled)
        {
            // The old pixels, one for one.
            dc.SetUserScale(1, 1);
            target.Blit(0, 0, oldPixels.x, oldPixels.y, &dc, 0, 0);
        }
    }
    dc.SelectObject(wxNullBitmap);
    bitmap = grown;
    logicalSize = wxSize(width, height);
    Select();
}

int dmBackBuffer::DevicePixels(int windowPixels) const
{
    return static_cast<int>(std::ceil(windowPixels * scale));
}

void dmBackBuffer::Select()
{
    dc.SelectObject(bitmap);
    dc.SetUserScale(scale, scale);
    // Antialiased edges would leave half-lit pixels around every segment and make a dark
    // segment leave a faint green rim when painted over.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);

    // Whatever was found for the previous bitmap is gone with it.
    pixels = Pixels();
    FindPixels();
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
#ifdef DUOMARK_X11_PRESENT
    if (!repaintOnly && PresentNow(rect))
        return;
#endif
    // The plain window's refresh, not the frame's: a top-level window's own Refresh ignores the
    // rectangle and repaints the whole window with all its children (the legend's HTML among
    // them), where only the rectangle has changed.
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
