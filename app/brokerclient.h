#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <wx/string.h>

#include "app/publisher.h"
#include "app/windowthread.h"

struct mosquitto;

// What the clock's publisher and the arbiter's view's subscriber share of libmosquitto: the
// library started once for the program, and a client set up to reach the broker the options name
// (the protocol, the reconnection's back-off, the login, and TLS that checks the broker's name
// against its certificate, with the system's store or the options' CA file).
void dmStartBrokerLibrary();
// Why the client must not connect (TLS that could not be set up: never a login in the clear to a
// broker asked for over TLS), or nothing.
std::string dmSetUpBrokerClient(mosquitto* client, const dmBroadcastOptions& options);

// What either client shares with the library's thread, beyond what is its own. It outlives the
// client while a connection that would not close in time is left to its thread.
struct dmBrokerShared : std::enable_shared_from_this<dmBrokerShared>
{
    explicit dmBrokerShared(const char* who) : who(who) {}

    mosquitto* client = nullptr;
    std::function<void(dmLink, const wxString&)> onLink;
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;   // the library's thread runs
    std::string lastError;  // the library's last complaint, such as a certificate that failed
    const char* const who;  // the client as standard error names it

    // Calls one of the client's callbacks on the window's thread, copied there and nowhere else:
    // what a callback holds may belong to that thread (the view's weak reference to its window is
    // one of a list the window keeps, which a copy on the library's thread would change under it).
    // One cleared meanwhile (the client closing) is not called.
    template <typename Client, typename Callback, typename... Args>
    void Call(Callback Client::*callback, Args... args)
    {
        dmCallOnWindowThread([self = std::static_pointer_cast<Client>(shared_from_this()), callback, args...] {
            Callback call;
            {
                const std::lock_guard lock(self->mutex);
                call = (*self).*callback;
            }
            if (call)
                call(args...);
        });
    }
    void Tell(dmLink link, const std::string& why)
    {
        Call(&dmBrokerShared::onLink, link, wxString::FromUTF8(why));
    }
    // The library's log: its errors, such as a certificate that does not verify, are kept to say
    // why the link is down, and told (on standard error too) once each; TLS failures end the
    // library's thread without a disconnection, so they are told here.
    void Logged(int level, const char* text);
};
