#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>

class wxWindow;

// Pixels as cairo keeps an RGB24 (or ARGB32) image in memory: 32 bits each, the top byte unused
// (or alpha), then red, green and blue, in this machine's byte order; rows `stride` bytes apart.
struct dmPixelImage
{
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// The X11 fast path: puts a changed rectangle of a window's picture straight into the window, in
// one request on the toolkit's own connection, instead of the toolkit's repaint.
//
// A running clock changes a digit ten times a second. Through the toolkit each change is a
// repaint: a round trip to the server, the widget tree walked, a buffer made for the area, and the
// pixels sent through shared memory, whose use cairo tracks by an event it sends itself and then
// wakes up for. Here the changed pixels go in one request, and a running clock wakes the program
// once per timer notification, as an idle timer does.
//
// It says no, and does nothing, wherever the toolkit's repaint is the right way or the only safe
// one: a window that is not on the screen, a rectangle not wholly inside the client area or under
// any shown child (with a window of its own in the toolkit or not: a label draws into its
// parent's), a large rectangle (better sent the toolkit's way, through shared memory), a window
// that is not an X11 one or keeps its pixels otherwise than the image, and for the rest of the
// session once the server has answered any of its requests with an error. The first request on
// each connection is waited for; the later ones are checked in batches, without waiting.
//
// DUOMARK_NO_X11_PRESENT set to anything but "" or "0" turns it off, for a desktop where it shows
// something wrong or to rule it out in a bug report.
//
// Only for the GUI thread, as it shares the toolkit's connection.
class dmX11Present
{
public:
    dmX11Present();
    ~dmX11Present();
    dmX11Present(const dmX11Present&) = delete;
    dmX11Present& operator=(const dmX11Present&) = delete;

    // Puts the rectangle (in the window's client coordinates) of the image into the window now.
    // The image holds `scale` x `scale` of its pixels for each of the window's, from the client
    // area's corner. False, with nothing sent, where it cannot: then the caller repaints the
    // rectangle through the toolkit.
    bool Present(wxWindow* window, const dmPixelImage& image, int scale, const wxRect& rect);

    static constexpr const char* switchName = "DUOMARK_NO_X11_PRESENT";

private:
    // Sets up for the display's connection, dropping what was kept for another one.
    void UseDisplay(void* gdkDisplay);
    // Puts `rows` into the X window at that place; false when the server answered with an error.
    bool Send(std::uint32_t window, int x, int y, int width, int height);
    // Reads the answers already in to the requests sent; false on an error among them.
    bool CheckAnswers();
    // Lets go of the graphics context and the requests still unanswered, while the display is
    // open; forgets them in any case.
    void Release();

    bool switchedOff = false; // by the environment, when made
    void* display = nullptr;  // the GdkDisplay in use, a reference held
    void* connection = nullptr;
    bool usable = false;        // the server reads the image's pixels as they are
    bool firstChecked = false;  // the first request on the connection was answered without an error
    std::size_t maxRequestBytes = 0;
    std::uint32_t gc = 0;     // the graphics context for `target`
    std::uint32_t target = 0; // the X window last drawn into
    // The requests whose answer (an error, or none) is not read yet, oldest first.
    std::vector<unsigned int> unanswered;
    std::size_t sinceAnswer = 0; // puts sent since the last request with a reply
    std::vector<unsigned char> rows; // the last rectangle's rows, kept so that their memory is reused
};
