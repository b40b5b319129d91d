#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <wx/string.h>

#include "app/publisher.h"

// An arbiter's view's subscription to an event's boards through libmosquitto. The messages are
// queued by the library's thread, up to a bound (a flood beyond it is dropped and counted), and
// taken on the window's thread, which hears through `onMessages` that some are waiting. Nothing
// is ever published.
class dmHallSubscriber
{
public:
    static constexpr std::size_t maxWaiting = 20000;

    dmHallSubscriber(const dmBroadcastOptions& options, std::function<void()> onMessages,
                     std::function<void(dmLink, const wxString&)> onLink);
    ~dmHallSubscriber();
    dmHallSubscriber(const dmHallSubscriber&) = delete;
    dmHallSubscriber& operator=(const dmHallSubscriber&) = delete;

    struct Message
    {
        std::string topic;
        std::string payload;
        bool retained = false; // kept by the broker and sent as the view subscribed
    };
    // Hands each waiting message to `take`, in the order they came, on the window's thread; the
    // number dropped unread since the last call (too large, or past the bound) comes back.
    std::size_t Take(const std::function<void(const Message&)>& take);

    struct Shared;

private:
    std::shared_ptr<Shared> shared;
};
