#include "app/hallsubscriber.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <mosquitto.h>

#include "app/brokerclient.h"
#include "app/windowthread.h"
#include "broadcast/message.h"

struct dmHallSubscriber::Shared : dmBrokerShared
{
    Shared() : dmBrokerShared("arbiter's view") {}

    std::string subscription;
    std::function<void()> onMessages;
    std::deque<dmHallSubscriber::Message> waiting;
    std::size_t dropped = 0;
    bool ending = false;
};

namespace
{
void OnConnect(mosquitto* client, void* data, int code)
{
    auto& shared = *static_cast<dmHallSubscriber::Shared*>(data);
    if (code != 0)
    {
        const std::string why = mosquitto_connack_string(code);
        std::fprintf(stderr, "duomark: the broker refused the arbiter's view: %s\n", why.c_str());
        shared.Tell(dmLink::Lost, why);
        return;
    }
    // Each connection subscribes afresh: the session is clean, and the retained states come
    // again, so that a view that was cut off catches up.
    mosquitto_subscribe(client, nullptr, shared.subscription.c_str(), 1);
    shared.Tell(dmLink::Live, "");
}

void OnDisconnect(mosquitto*, void* data, int code)
{
    auto& shared = *static_cast<dmHallSubscriber::Shared*>(data);
    if (code != 0)
        shared.Tell(dmLink::Lost, mosquitto_strerror(code));
}

void OnMessage(mosquitto*, void* data, const mosquitto_message* message)
{
    auto& shared = *static_cast<dmHallSubscriber::Shared*>(data);
    bool first = false;
    {
        const std::lock_guard lock(shared.mutex);
        if (shared.ending)
            return;
        if (!message->topic || message->payloadlen < 0 ||
            static_cast<std::size_t>(message->payloadlen) > dmMaxMessageBytes || shared.waiting.size() >= dmHallSubscriber::maxWaiting)
        {
            ++shared.dropped;
            return;
        }
        first = shared.waiting.empty();
        shared.waiting.push_back({message->topic,
                                  std::string(static_cast<const char*>(message->payload),
                                              static_cast<std::size_t>(message->payloadlen)),
                                  message->retain});
    }
    // One call for a batch: the window takes all that are waiting when it comes.
    if (first)
        shared.Call(&dmHallSubscriber::Shared::onMessages);
}

void OnLog(mosquitto*, void* data, int level, const char* text)
{
    static_cast<dmHallSubscriber::Shared*>(data)->Logged(level, text);
}

} // namespace

dmHallSubscriber::dmHallSubscriber(const dmBroadcastOptions& options, std::function<void()> onMessages,
                                   std::function<void(dmLink, const wxString&)> onLink)
    : shared(std::make_shared<Shared>())
{
    dmStartBrokerLibrary();
    shared->subscription = dmEventSubscription(options.event);
    shared->onMessages = std::move(onMessages);
    shared->onLink = std::move(onLink);
    mosquitto* client = mosquitto_new(nullptr, true, shared.get());
    if (!client)
        return;
    if (const std::string refused = dmSetUpBrokerClient(client, options); !refused.empty())
    {
        mosquitto_destroy(client);
        std::fprintf(stderr, "duomark: arbiter's view: %s\n", refused.c_str());
        shared->Tell(dmLink::Lost, refused);
        return;
    }
    shared->client = client;
    mosquitto_connect_callback_set(client, OnConnect);
    mosquitto_disconnect_callback_set(client, OnDisconnect);
    mosquitto_message_callback_set(client, OnMessage);
    mosquitto_log_callback_set(client, OnLog);
    shared->Tell(dmLink::Connecting, "");
    std::thread([shared = shared, host = options.broker.host, port = options.broker.port] {
        const int code = mosquitto_connect_async(shared->client, host.c_str(), port, dmBoardPublisher::keepAliveSeconds);
        if (code != MOSQ_ERR_SUCCESS && code != MOSQ_ERR_ERRNO)
            shared->Tell(dmLink::Lost, code == MOSQ_ERR_EAI ? "the broker's name does not resolve" : mosquitto_strerror(code));
        mosquitto_loop_start(shared->client);
        {
            const std::lock_guard lock(shared->mutex);
            shared->started = true;
        }
        shared->changed.notify_all();
    }).detach();
}

dmHallSubscriber::~dmHallSubscriber()
{
    if (!shared->client)
        return;
    {
        const std::lock_guard lock(shared->mutex);
        shared->ending = true;
        shared->onLink = nullptr;
        shared->onMessages = nullptr;
    }
    // Ended off the window's thread, which waits a second at most; a connection that does not
    // end by then is left to its thread.
    std::thread([shared = shared] {
        std::unique_lock lock(shared->mutex);
        shared->changed.wait_for(lock, std::chrono::seconds(1), [&] { return shared->started; });
        if (!shared->started)
            return;
        lock.unlock();
        mosquitto_disconnect(shared->client);
        mosquitto_loop_stop(shared->client, false);
        mosquitto_destroy(shared->client);
        shared->client = nullptr;
    }).detach();
}

std::size_t dmHallSubscriber::Take(const std::function<void(const Message&)>& take)
{
    std::deque<Message> batch;
    std::size_t dropped = 0;
    {
        const std::lock_guard lock(shared->mutex);
        batch.swap(shared->waiting);
        dropped = std::exchange(shared->dropped, 0);
    }
    for (const Message& message : batch)
        take(message);
    return dropped;
}
