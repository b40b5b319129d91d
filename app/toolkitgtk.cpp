#include "app/toolkitgtk.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include <wx/dialog.h>
#include <wx/radiobox.h>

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

void dmPrepareToolkit()
{
#ifdef __WXGTK__
    // GDK reads it once, when GTK starts; a value the user set stays.
    setenv("GDK_GL", "disable", 0);
#endif
}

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

#ifdef __WXGTK__
namespace
{
// Whether the event is a press of an arrow key.
bool IsArrowPress(const GdkEvent* event)
{
    if (!event || event->type != GDK_KEY_PRESS)
        return false;
    switch (event->key.keyval)
    {
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Down:
        return true;
    default:
        return false;
    }
}

gboolean ChooseFocusedItem(GtkWidget* item, GdkEvent*, gpointer)
{
    // Only an arrow's move chooses: the focus that comes with the window, a Tab or a mnemonic
    // lands on an item without choosing it.
    GdkEvent* cause = gtk_get_current_event();
    const bool arrow = IsArrowPress(cause);
    if (cause)
        gdk_event_free(cause);
    // Made active, the item is clicked, which the toolkit tells as the box's choice.
    if (arrow && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(item)))
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(item), TRUE);
    return FALSE;
}

void ChooseOnFocusWithin(GtkWidget* widget, gpointer)
{
    if (GTK_IS_RADIO_BUTTON(widget))
        g_signal_connect(widget, "focus-in-event", G_CALLBACK(ChooseFocusedItem), nullptr);
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), ChooseOnFocusWithin, nullptr);
}

void FocusIfChosen(GtkWidget* widget, gpointer)
{
    if (GTK_IS_RADIO_BUTTON(widget))
    {
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)))
            gtk_widget_grab_focus(widget);
    }
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), FocusIfChosen, nullptr);
}

gboolean FocusChosenItem(GtkWidget*, gboolean, gpointer frame)
{
    FocusIfChosen(static_cast<GtkWidget*>(frame), nullptr);
    return TRUE;
}
} // namespace
#endif

void dmRadioBoxKeys(wxRadioBox& box)
{
#ifdef __WXGTK__
    auto* frame = static_cast<GtkWidget*>(box.GetHandle());
    ChooseOnFocusWithin(frame, nullptr);
    // The title's mnemonic has no widget of its own to go to (a label's goes to the field after it).
    if (GTK_IS_FRAME(frame))
        if (GtkWidget* title = gtk_frame_get_label_widget(GTK_FRAME(frame)); GTK_IS_LABEL(title))
            g_signal_connect(title, "mnemonic-activate", G_CALLBACK(FocusChosenItem), frame);
#else
    (void)box;
#endif
}
