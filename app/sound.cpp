#include "app/sound.h"

#include <canberra-gtk.h>
#include <gtk/gtk.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace
{
// Whether any sound could be heard at all: a sound server (PulseAudio or PipeWire's stand-in for
// it) or a sound card. Without either, libcanberra's ALSA backend would print its failure to open
// a device on every sound; the sound is not played instead, and nothing is printed.
bool SomethingCanSound()
{
    wxString value;
    if (wxGetEnv("PULSE_SERVER", &value) && !value.empty())
        return true;
    if (wxGetEnv("XDG_RUNTIME_DIR", &value) && !value.empty() && wxFileExists(value + "/pulse/native"))
        return true;
    wxDir cards;
    wxString name;
    return wxDirExists("/dev/snd") && cards.Open("/dev/snd") && cards.GetFirst(&name, "pcmC*");
}

class DesktopSounds : public dmSoundSink
{
public:
    explicit DesktopSounds(wxWindow* window) : window(window) {}

    void Play(dmSound sound) override
    {
        // The freedesktop sound theme's names; a theme without them falls back to its own sounds.
        // The tick is the theme's shortest click.
        const char* id = sound == dmSound::Flag ? "alarm-clock-elapsed" : sound == dmSound::Tick ? "audio-volume-change" : "bell";
        // What the sound means, for the desktop's sound settings and screen readers.
        const wxString meaning = sound == dmSound::Flag ? _("Time has expired")
                                 // TRANSLATORS: what the tick in the last seconds of a byo-yomi period means.
                                 : sound == dmSound::Tick ? _("The period is running out")
                                                          : _("Low time");
        const wxScopedCharBuffer description = meaning.utf8_str();
        // Asked once: devices and servers that come later are not looked for.
        static const bool canSound = SomethingCanSound();
        if (!canSound)
            return;
        auto* widget = static_cast<GtkWidget*>(window->GetHandle());
        // The result is not looked at: a sound that cannot be played is not an error for a clock.
        if (widget)
            ca_gtk_play_for_widget(widget, 0, CA_PROP_EVENT_ID, id, CA_PROP_EVENT_DESCRIPTION, description.data(), nullptr);
        else
            ca_context_play(ca_gtk_context_get(), 0, CA_PROP_EVENT_ID, id, CA_PROP_EVENT_DESCRIPTION, description.data(),
                            nullptr);
    }

private:
    wxWindow* window;
};
} // namespace

std::unique_ptr<dmSoundSink> dmDesktopSounds(wxWindow* window)
{
    return std::make_unique<DesktopSounds>(window);
}
