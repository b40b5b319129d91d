#include "app/speech.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <libspeechd.h>

namespace
{
// How long the end waits for the speech thread to leave the service; one stuck in a request to a
// server that does not answer is then left to it.
constexpr std::chrono::milliseconds endingWait{500};
// A request unanswered this long when the next text comes: the service is stuck, and is said to be.
constexpr std::chrono::seconds silentAfter{3};

// What the window's thread and the speech thread share. The thread holds it too, so that it may
// outlive the sink.
struct Channel
{
    std::mutex mutex;
    std::condition_variable changed;
    std::string text; // the latest text not yet handed to the service
    bool pending = false;
    bool ending = false;
    bool ended = false;
    // A request the service has not answered yet, since when, and whether its silence was told.
    bool asking = false;
    std::chrono::steady_clock::time_point askedAt{};
    bool toldSilent = false;
};

// Whether the service has a voice for the language: it takes any language and then speaks it with
// a voice of another.
bool HasVoiceFor(SPDConnection* connection, const std::string& language)
{
    SPDVoice** voices = spd_list_synthesis_voices(connection);
    if (!voices)
        return false;
    bool found = false;
    for (SPDVoice** voice = voices; *voice && !found; ++voice)
    {
        const char* code = (*voice)->language;
        found = code && std::strncmp(code, language.c_str(), language.size()) == 0 &&
                (code[language.size()] == '\0' || code[language.size()] == '-' || code[language.size()] == '_');
    }
    free_spd_voices(voices);
    return found;
}

SPDConnection* Connect(const std::string& language)
{
    // An address in the environment is a server of the user's own (or a test's): none is started
    // in its place. Otherwise the service is started as its other clients start it.
    const bool autospawn = std::getenv("SPEECHD_ADDRESS") == nullptr;
    char* error = nullptr;
    SPDConnection* connection = spd_open2("duomark", "clock", nullptr, SPD_MODE_SINGLE, nullptr, autospawn, &error);
    if (!connection)
    {
        std::fprintf(stderr, "duomark: no speech service answers (%s); times are not spoken\n",
                     error ? error : "speech-dispatcher not found");
        std::free(error);
        return nullptr;
    }
    std::free(error);
    if (HasVoiceFor(connection, language))
        spd_set_language(connection, language.c_str());
    else
        std::fprintf(stderr, "duomark: the speech service has no voice for \"%s\"; its own voice speaks\n",
                     language.c_str());
    return connection;
}

void Speak(std::shared_ptr<Channel> channel, std::string language)
{
    SPDConnection* connection = Connect(language);
    std::unique_lock lock(channel->mutex);
    while (connection)
    {
        channel->changed.wait(lock, [&] { return channel->pending || channel->ending; });
        if (channel->ending)
            break;
        const std::string text = std::move(channel->text);
        channel->pending = false;
        channel->asking = true;
        channel->askedAt = std::chrono::steady_clock::now();
        lock.unlock();
        // Queued with the screen reader's messages: it goes before what is merely being read, and
        // after what another program said was important.
        spd_say(connection, SPD_MESSAGE, text.c_str());
        lock.lock();
        channel->asking = false;
        if (std::exchange(channel->toldSilent, false))
            std::fprintf(stderr, "duomark: the speech service answers again\n");
    }
    lock.unlock();
    if (connection)
        spd_close(connection);
    lock.lock();
    channel->ended = true;
    channel->changed.notify_all();
}

class DesktopSpeech : public dmSpeechSink
{
public:
    explicit DesktopSpeech(const wxString& language) : language(language.utf8_string()) {}

    ~DesktopSpeech() override
    {
        if (!started)
            return;
        std::unique_lock lock(channel->mutex);
        channel->ending = true;
        channel->changed.notify_all();
        channel->changed.wait_for(lock, endingWait, [&] { return channel->ended; });
    }

    void Say(const wxString& text) override
    {
        bool silent = false;
        {
            const std::lock_guard lock(channel->mutex);
            channel->text = text.utf8_string();
            channel->pending = true;
            silent = channel->asking && !channel->toldSilent &&
                     std::chrono::steady_clock::now() - channel->askedAt > silentAfter;
            channel->toldSilent = channel->toldSilent || silent;
        }
        // Once, until it answers again: the times go unspoken meanwhile, and the clock runs on.
        if (silent)
            std::fprintf(stderr, "duomark: the speech service does not answer; times are not spoken until it does\n");
        channel->changed.notify_all();
        if (!started)
        {
            started = true;
            std::thread(Speak, channel, language).detach();
        }
    }

private:
    std::shared_ptr<Channel> channel = std::make_shared<Channel>();
    std::string language;
    bool started = false;
};
} // namespace

std::unique_ptr<dmSpeechSink> dmDesktopSpeech(const wxString& language)
{
    return std::make_unique<DesktopSpeech>(language);
}
