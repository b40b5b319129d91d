#pragma once

#include <memory>

#include <wx/string.h>

// Where spoken texts go. The program hands them to the desktop's speech service; tests put a
// recorder in its place, as they do for the sounds.
class dmSpeechSink
{
public:
    virtual ~dmSpeechSink() = default;
    // Returns at once: the text is spoken when the service takes it. A newer text replaces one
    // that has not reached the service yet.
    virtual void Say(const wxString& text) = 0;
};

// The desktop's speech service (speech-dispatcher), with the user's voice, rate and volume, in the
// queue it shares with a screen reader. `language` is the texts' ("de", "en"): the voice is set to
// it where the service has a voice for it. The connection is made at the first text, on a thread
// of its own: the service answers each request in its own time, or never (a server that is
// stopped), and the clock must not wait for it. Without a service one line on standard error
// says so and nothing else changes. The end waits a moment for the thread and then leaves it.
std::unique_ptr<dmSpeechSink> dmDesktopSpeech(const wxString& language);
