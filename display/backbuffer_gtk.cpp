// The members of dmBackBuffer that go past the toolkit to cairo. With GTK 3 the memory DC draws
// into a cairo image surface and every paint comes with a cairo context, so the bitmap's pixels
// can be written and copied without a wxDC in between. Where the surface is not an image of
// 32-bit pixels, these find nothing, and the toolkit's paths in backbuffer.cpp do the drawing and
// painting.
#include "display/backbuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <wx/colour.h>
#include <wx/graphics.h>
#include <wx/region.h>
#include <wx/window.h>

#ifndef __WXGTK3__
#error "the backing bitmap is drawn through cairo, as the toolkit does with GTK 3, which the build requires"
#endif

#include <cairo.h>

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

#ifdef DUOMARK_X11_PRESENT
bool dmBackBuffer::PresentNow(const wxRect& rect)
{
    if (!PixelsAtHand())
        return false;
    cairo_surface_flush(static_cast<cairo_surface_t*>(pixels.surface));
    return present.Present(window, {pixels.data, pixels.width, pixels.height, pixels.stride}, static_cast<int>(scale),
                           rect);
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
