#include "app/toolkitgtk.h"

#include <cerrno>
#include <utility>

#include <wx/dialog.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#endif

namespace
{
// A plain function: the handler may run late in the exit, when no object is left to call.
void (*onDisplayLost)() = nullptr;

#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)
XIOErrorHandler toolkitHandler = nullptr;

// Xlib calls this once it can no longer talk to the server, and ends the process when it returns;
// GDK's own handler, chained here, prints why and ends it at once. Nothing here may talk to the
// server.
int OnDisplayLost(Display* display)
{
    const int error = errno; // GDK's message names it
    if (onDisplayLost)
        std::exchange(onDisplayLost, nullptr)();
    errno = error;
    return toolkitHandler ? toolkitHandler(display) : 0;
}
#endif
} // namespace

void dmFlushDisplay()
{
#ifdef __WXGTK__
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_flush(display);
#endif
}

void dmWhenDisplayLost(void (*save)())
{
#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display) || onDisplayLost)
        return;
    onDisplayLost = save;
    // GDK set its handler when it opened the display; ours goes before it.
    toolkitHandler = XSetIOErrorHandler(OnDisplayLost);
#else
    (void)save;
#endif
}

bool dmEndNativeDialog(wxDialog& dialog)
{
#ifdef __WXGTK__
    // The toolkit's own dialogs are plain GTK windows; GTK's are GtkDialogs, ended by a response.
    auto* widget = static_cast<GtkWidget*>(dialog.GetHandle());
    if (!widget || !GTK_IS_DIALOG(widget))
        return false;
    gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    return true;
#else
    (void)dialog;
    return false;
#endif
}
