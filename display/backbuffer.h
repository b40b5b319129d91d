#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <vector>

#ifdef DUOMARK_X11_PRESENT
#include "display/x11present.h"
#endif

class wxColour;
class wxRegion;
class wxWindow;

// Pixels x to x + length - 1 of row y.
struct dmPixelRun
{
    int x;
    int y;
    int length;
};

// The picture of a window's client area that the clocks draw into. Drawing straight onto a window
// through a client drawing context has no effect under Wayland and is deprecated elsewhere, so
// everything the faces draw goes into this bitmap instead. The changed rectangle then goes to the
// screen at once: on X11 straight from the bitmap into the window (dmX11Present), elsewhere, or
// where that says no, invalidated and painted. The window's paint handler only copies the bitmap.
//
// Use:
//   - Drawing code:   wxDC& dc = dmBackBuffer::For(window).DC();  ...draw...;
//                     dmBackBuffer::For(window).Flush(changedRect);
//   - Many draws that should reach the screen as one update:
//                     { dmBackBuffer::Batch batch(dmBackBuffer::For(window)); ...draw and Flush... }
//     Scopes nest; the rectangles are united and only the outermost scope repaints.
//   - The window's paint handler:
//                     dmBackBuffer::For(this).Paint();
//     If the handler also draws into the buffer (a full redraw), it does so inside a
//     dmBackBuffer::Painting scope before Paint; a Flush there must not invalidate the window
//     again, or the window would repaint itself forever.
//   - Tests read pixels with Snapshot().
//
// The buffer is created black on first use, at least as large as the window (its outer size), and
// grows with the window. It holds the screen's pixels, not the window's: on a screen that shows a
// window pixel as 2 x 2 the bitmap is twice as wide and high, and the DC draws into it in window
// coordinates at that scale. It belongs to the window and is destroyed with it.
class dmBackBuffer
{
public:
    static dmBackBuffer& For(wxWindow* window);
    // Whether the window has a buffer (tests check that it goes away with the window).
    static bool Exists(const wxWindow* window);

    dmBackBuffer(const dmBackBuffer&) = delete;
    dmBackBuffer& operator=(const dmBackBuffer&) = delete;
    ~dmBackBuffer();

    // A memory DC kept selected into the bitmap, in client coordinates of the window, with
    // antialiasing off so that every pixel is either the colour drawn or untouched.
    wxDC& DC() { return dc; }

    // Sets the pixels of the runs, each moved by the offset, to an opaque colour: the same pixels
    // as drawing them with the DC, written straight into the bitmap's memory where the toolkit
    // keeps it as a cairo image surface (GTK 3). False, with nothing drawn, where it does not.
    // The runs are in the bitmap's own pixels (GetScale() to a pixel of the window), the offset
    // in the window's.
    bool SetPixels(const std::vector<dmPixelRun>& runs, const wxPoint& offset, const wxColour& colour);

    // Puts the rectangle on the screen now. On X11 its pixels go straight into the window;
    // elsewhere it is invalidated and painted at once (Update). Inside a Batch it is only
    // remembered; inside a Painting scope it is dropped, as the running paint copies the bitmap.
    void Flush(const wxRect& rect);
    // With true, Flush always goes through the toolkit's repaint, as on a desktop without X11
    // (tests check that path under an X server with it). False by default.
    static void RepaintOnly(bool on);

    // From the window's paint handler: copies the parts of the bitmap in the window's update
    // region onto the screen.
    void Paint();
    // Copies the parts of the bitmap in the update region onto a DC.
    void PaintTo(wxDC& paintDC, const wxRegion& updateRegion);

    // The pixels as they are now, the bitmap's own: GetScale() times the window's size. Leaves the
    // DC's pen, brush and font unset.
    wxImage Snapshot();
    // The size in the window's pixels.
    wxSize GetSize() const { return logicalSize; }
    // How many of the bitmap's pixels make one of the window's along each side: the window's
    // content scale (2 with GDK_SCALE=2), so that what is drawn is as sharp as the screen allows.
    double GetScale() const { return scale; }
    wxWindow* GetWindow() const { return window; }

    class Batch
    {
    public:
        explicit Batch(dmBackBuffer& buffer);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        dmBackBuffer& buffer;
    };

    class Painting
    {
    public:
        explicit Painting(dmBackBuffer& buffer);
        ~Painting();
        Painting(const Painting&) = delete;
        Painting& operator=(const Painting&) = delete;

    private:
        dmBackBuffer& buffer;
    };

private:
    explicit dmBackBuffer(wxWindow* window);
    void Grow(const wxSize& needed);
    void Select();
    // A length in the window's pixels as the bitmap's, rounded up.
    int DevicePixels(int windowPixels) const;
    void Show(const wxRect& rect);

    // The members below, like SetPixels, are in backbuffer_gtk.cpp: they go past the toolkit to
    // cairo.

    // The cairo surface the DC draws into, or null.
    void* DrawingSurface();
    // Fills in `pixels` for the bitmap just selected, where its memory can be written directly.
    void FindPixels();
    // Whether `pixels` is the memory the DC draws into now.
    bool PixelsAtHand();
    // Paint's fast path: copies the update region onto the paint's cairo context. False, with
    // nothing painted, where there is no such context.
    bool CopyToPaintContext();
#ifdef DUOMARK_X11_PRESENT
    // Show's fast path, where the build has it: the rectangle straight into the window.
    bool PresentNow(const wxRect& rect);
#endif

    // The bitmap's memory, where the DC draws into a cairo image surface that allows writing
    // pixels straight into it; found when the bitmap is selected. surface is null otherwise.
    struct Pixels
    {
        void* surface = nullptr;
        unsigned char* data = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
    };
    Pixels pixels;

    wxWindow* window;
    wxBitmap bitmap;
    wxSize logicalSize;
    double scale = 1.0;
    wxMemoryDC dc;
    int batchDepth = 0;
    int paintDepth = 0;
    wxRect pending; // united rectangles of the open batch; empty when nothing changed
#ifdef DUOMARK_X11_PRESENT
    dmX11Present present;
#endif
};
