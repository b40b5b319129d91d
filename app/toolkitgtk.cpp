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
#ifdef __WXGTK__
// Whether the layout (GDK's group) has every Latin letter a to z on a key of its own, unshifted.
bool IsLatinLayout(GdkKeymap* keymap, int layout)
{
    for (guint letter = GDK_KEY_a; letter <= GDK_KEY_z; ++letter)
    {
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        bool found = false;
        if (gdk_keymap_get_entries_for_keyval(keymap, letter, &keys, &count))
        {
            for (gint i = 0; i < count && !found; ++i)
                found = keys[i].group == layout && keys[i].level == 0;
            g_free(keys);
        }
        if (!found)
            return false;
    }
    return true;
}
#endif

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

int dmLatinLetterOnKey(unsigned hardwareKeyCode)
{
#ifdef __WXGTK__
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(display);
    GdkKeymapKey* keys = nullptr;
    guint* keyvals = nullptr;
    gint count = 0;
    if (!gdk_keymap_get_entries_for_keycode(keymap, hardwareKeyCode, &keys, &keyvals, &count))
        return 0;
    // The key unshifted in each of the user's layouts, in their order; the first Latin one
    // decides, letter or not, so that a key that is no letter there is none in a later one either.
    int letter = 0;
    int chosen = -1;
    for (gint i = 0; i < count; ++i)
    {
        if (keys[i].level != 0 || (chosen >= 0 && keys[i].group >= chosen) || !IsLatinLayout(keymap, keys[i].group))
            continue;
        chosen = keys[i].group;
        const guint upper = gdk_keyval_to_upper(keyvals[i]);
        letter = upper >= GDK_KEY_A && upper <= GDK_KEY_Z ? static_cast<int>(upper - GDK_KEY_A) + 'A' : 0;
    }
    g_free(keys);
    g_free(keyvals);
    return letter;
#else
    (void)hardwareKeyCode;
    return 0;
#endif
}
