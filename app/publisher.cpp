/*
 * Turns what happens on the board into MQTT messages through a libmosquitto client. The window's
 * thread builds and queues the messages, while the library's own thread runs the callbacks, and
 * the two meet in one shared block guarded by its mutex. The latest state is stored there even
 * when it cannot be sent, and each accepted connection sends it again; events that miss the
 * connection are not repeated. A detached thread makes the first connection and sets a flag that
 * the close waits for. At the end a second thread sends "offline", disconnects and destroys the
 * client, and the caller's wait for it is bounded.
 */
#include "app/publisher.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <mosquitto.h>

#include "app/brokerclient.h"
#include "app/windowthread.h"
#include "broadcast/boardstate.h"
#include "engine/game.h"
#include "engine/timesource.h"

// Everything the library's thread touches of the publisher.
struct dmBoardPublisher::Shared : dmBrokerShared
{
    Shared() : dmBrokerShared("broadcast") {}

    // Both topics are set before the client exists and do not change afterwards, so the callbacks
    // read them without the mutex. The members below them change while both threads run and are
    // touched only under it.
    std::string stateTopic;
    std::string statusTopic;
    std::string latestState; // published again at each connection
    bool connected = false;
    int offlineMessage = -1; // the id of the "offline" sent at the close
    bool offlineDelivered = false;
};

namespace
{

void OnConnect(mosquitto* client, void* data, int code)
{
    auto& shared = *static_cast<dmBoardPublisher::Shared*>(data);
    if (code != 0)
    {
        const std::string why = mosquitto_connack_string(code);
        std::fprintf(stderr, "duomark: the broker refused the broadcast: %s\n", why.c_str());
        shared.Tell(dmLink::Lost, why);
        return;
    }
    std::string state;
    {
        // The flag and the copy belong to one lock: a state stored before it is in the copy, so a
        // change made while there was no connection goes out now. The publishing itself happens
        // after the lock is released.
        const std::lock_guard lock(shared.mutex);
        shared.connected = true;
        shared.lastError.clear();
        state = shared.latestState;
    }
    // Quality of service 1, retained: a later subscriber finds "online" at once, and this replaces
    // the "offline" that the last will may have left on the same topic.
    mosquitto_publish(client, nullptr, shared.statusTopic.c_str(), static_cast<int>(dmStatusOnline.size()),
                      dmStatusOnline.data(), 1, true);
    if (!state.empty())
        mosquitto_publish(client, nullptr, shared.stateTopic.c_str(), static_cast<int>(state.size()), state.data(), 1,
                          true);
    shared.Tell(dmLink::Live, "");
}

void OnDisconnect(mosquitto*, void* data, int code)
{
    auto& shared = *static_cast<dmBoardPublisher::Shared*>(data);
    std::string why;
    {
        const std::lock_guard lock(shared.mutex);
        shared.connected = false;
        // A reason logged earlier says more than the bare code, so it comes first. OnConnect
        // clears it, which keeps an old failure from explaining a new disconnection.
        why = shared.lastError.empty() ? mosquitto_strerror(code) : shared.lastError;
    }
    // Wakes the closing thread, which stops waiting for its acknowledgement once the connection is
    // gone.
    shared.changed.notify_all();
    // 0: the disconnection this program asked for at its close.
    if (code != 0)
        shared.Tell(dmLink::Lost, why);
}

void OnPublish(mosquitto*, void* data, int id)
{
    auto& shared = *static_cast<dmBoardPublisher::Shared*>(data);
    {
        const std::lock_guard lock(shared.mutex);
        // Acknowledgements of states and events come here too. Until the close stores an id the
        // member is -1, which no message has.
        if (id != shared.offlineMessage)
            return;
        shared.offlineDelivered = true;
    }
    shared.changed.notify_all();
}

void OnLog(mosquitto*, void* data, int level, const char* text)
{
    static_cast<dmBoardPublisher::Shared*>(data)->Logged(level, text);
}
} // namespace

dmBoardPublisher::dmBoardPublisher(const dmBroadcastOptions& options_, std::function<void(dmLink, const wxString&)> onLink)
    : shared(std::make_shared<Shared>()), options(options_)
{
    dmStartBrokerLibrary();
    shared->stateTopic = dmTopicOf(options.event, options.board, dmTopicKind::State);
    shared->statusTopic = dmTopicOf(options.event, options.board, dmTopicKind::Status);
    shared->onLink = std::move(onLink);
    // A clean session: nothing is kept for this client while it is away, and nothing is
    // subscribed to.
    mosquitto* client = mosquitto_new(nullptr, true, shared.get());
    if (!client)
    {
        shared->Tell(dmLink::Lost, "out of memory");
        return;
    }
    if (const std::string refused = dmSetUpBrokerClient(client, options); !refused.empty())
    {
        mosquitto_destroy(client);
        std::fprintf(stderr, "duomark: broadcast: %s\n", refused.c_str());
        shared->Tell(dmLink::Lost, refused);
        return;
    }
    // Set only once the setup has succeeded. After either early return it stays null, and Publish
    // and Close then do nothing.
    shared->client = client;
    mosquitto_connect_callback_set(client, OnConnect);
    mosquitto_disconnect_callback_set(client, OnDisconnect);
    mosquitto_publish_callback_set(client, OnPublish);
    mosquitto_log_callback_set(client, OnLog);
    // Has to precede the connection, since the will travels in the connect packet. The broker
    // sends it only when the connection ends without a proper disconnect, so Close has to publish
    // "offline" itself.
    mosquitto_will_set(client, shared->statusTopic.c_str(), static_cast<int>(dmStatusOffline.size()),
                       dmStatusOffline.data(), 1, true);
    shared->Tell(dmLink::Connecting, "");
    // Resolving the broker's name may take long: the first connection is made off the window's
    // thread, which then hands over to the library's own.
    std::thread([shared = shared, host = options.broker.host, port = options.broker.port] {
        // Works on copies of the host and port and on its own reference to the shared block, so
        // the publisher may be destroyed while the name is still being resolved.
        const int code = mosquitto_connect_async(shared->client, host.c_str(), port, keepAliveSeconds);
        if (code != MOSQ_ERR_SUCCESS && code != MOSQ_ERR_ERRNO)
        {
            // Not a broker that is down (the library tries that again) but one that cannot be
            // reached as given.
            const std::string why = code == MOSQ_ERR_EAI ? "the broker's name does not resolve" : mosquitto_strerror(code);
            std::fprintf(stderr, "duomark: broadcast: %s\n", why.c_str());
            shared->Tell(dmLink::Lost, why);
        }
        // Started after a failure too, because the library's loop is what tries again.
        mosquitto_loop_start(shared->client);
        {
            const std::lock_guard lock(shared->mutex);
            shared->started = true;
        }
        shared->changed.notify_all();
    }).detach();
}

dmBoardPublisher::~dmBoardPublisher()
{
    // Blocks for about a second and a half at most: one second to the deadline and the half second
    // Close adds.
    if (!closed)
        Close(std::chrono::steady_clock::now() + std::chrono::seconds(1));
}

void dmBoardPublisher::Publish(const std::string& topic, const std::string& payload, bool retain)
{
    if (!shared->client)
        return;
    {
        const std::lock_guard lock(shared->mutex);
        // Stored before the connection is tested; the other way round, a state made while offline
        // would be lost instead of going out at the next connection.
        if (retain && topic == shared->stateTopic)
            shared->latestState = payload;
        if (!shared->started || !shared->connected)
            return;
    }
    // Queued for the library's thread; a connection that has just gone drops it.
    mosquitto_publish(shared->client, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1,
                      retain);
}

void dmBoardPublisher::PublishState(const dmGame& game)
{
    // States, events and resets draw on one sequence, and a number is spent even if its message is
    // dropped. A state, two events and a reset take 0, 1, 2 and 3.
    Publish(shared->stateTopic, dmWriteState(dmBoardStateOf(game, sequence++, dmWallClockMs())), true);
    publishedAt = std::chrono::steady_clock::now();
    havePublished = true;
}

void dmBoardPublisher::BoardMayHaveChanged(const dmGame& game)
{
    // After Close its thread may be destroying the client, so nothing may reach Publish any more.
    if (closed)
        return;
    // Told at every wake-up: only what a state would tell differently, or the heartbeat's time,
    // makes a message.
    const dmPlayerClock& white = game.GetClock(dmSide::White);
    const dmPlayerClock& black = game.GetClock(dmSide::Black);
    const dmFlagState& flags = game.GetFlags();
    // An overtime's count, and whether it has begun, as the state tells them.
    const auto OvertimeOf = [](const dmPlayerClock& clock) {
        const dmOvertimeShown& overtime = clock.GetOvertimeShown();
        // Packs both into one number: a count of 3 gives 7 once the overtime is active and 6
        // before.
        return overtime.count * 2 + (overtime.active ? 1 : 0);
    };
    // Compared as a whole with the last one published. The flags are bits, 1 for White and 2 for
    // Black, so 3 means both have fallen; -1 means that no flag fell first. Anything new that a
    // state tells needs a place here, or its change waits for the next message.
    const Signature now{static_cast<int>(game.GetState()),
                        dmIndex(game.GetCurrent().GetTurn()),
                        game.GetPeriodNumber(),
                        white.GetMoveNumber(),
                        black.GetMoveNumber(),
                        white.GetRemaining().GetMilliseconds(),
                        black.GetRemaining().GetMilliseconds(),
                        static_cast<int>(game.GetCurrent().GetMode()),
                        game.HasStarted() ? 1 : 0,
                        (flags.fallen[dmSide::White] ? 1 : 0) | (flags.fallen[dmSide::Black] ? 2 : 0),
                        flags.first ? dmIndex(*flags.first) : -1,
                        OvertimeOf(white),
                        OvertimeOf(black)};
    // Counted from the last state sent for whatever reason, so a move restarts the ten seconds. A
    // clock that is not running has no heartbeat.
    const bool beat = game.IsRunning() && std::chrono::steady_clock::now() - publishedAt >= heartbeat;
    if (havePublished && now == published && !beat)
        return;
    published = now;
    PublishState(game);
}

void dmBoardPublisher::BoardEvents(const std::vector<dmLogEntry>& entries)
{
    if (closed)
        return;
    const std::string topic = dmTopicOf(options.event, options.board, dmTopicKind::Event);
    for (const dmLogEntry& entry : entries)
        Publish(topic, dmWriteEvent(dmEventOf(entry, sequence++)), false);
}

void dmBoardPublisher::BoardReset(const dmGame& game)
{
    if (closed)
        return;
    dmBoardEvent reset;
    reset.sequence = sequence++;
    reset.timeStampMs = dmWallClockMs();
    reset.kind = dmBoardEventKind::Reset;
    reset.side = game.GetCurrent().GetTurn();
    reset.leftMs = {game.GetClock(dmSide::White).GetRemaining().GetMilliseconds(),
                    game.GetClock(dmSide::Black).GetRemaining().GetMilliseconds()};
    reset.period = game.GetPeriodNumber();
    Publish(dmTopicOf(options.event, options.board, dmTopicKind::Event), dmWriteEvent(reset), false);
}

void dmBoardPublisher::Close(std::chrono::steady_clock::time_point deadline)
{
    if (closed)
        return;
    // Set first, so that the destructor's call after an explicit one returns at once.
    closed = true;
    if (!shared->client)
        return;
    {
        const std::lock_guard lock(shared->mutex);
        shared->onLink = nullptr;
    }
    // The end is done off the window's thread, which waits for it until the deadline only.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    std::thread closer([shared = shared, done, ended, deadline] {
        std::unique_lock lock(shared->mutex);
        // The first connection may still be resolving a name. The wait also ends at the deadline,
        // so the flag is tested again below.
        shared->changed.wait_until(lock, deadline, [&] { return shared->started; });
        if (shared->started && shared->connected)
        {
            int id = -1;
            // The callbacks take this mutex on the library's thread, so it is not held across the
            // library's call.
            lock.unlock();
            mosquitto_publish(shared->client, &id, shared->statusTopic.c_str(),
                              static_cast<int>(dmStatusOffline.size()), dmStatusOffline.data(), 1, true);
            lock.lock();
            shared->offlineMessage = id;
            // Disconnecting makes the broker discard the will. An "offline" not yet delivered by
            // then would leave the retained "online" standing.
            shared->changed.wait_until(lock, deadline, [&] { return shared->offlineDelivered || !shared->connected; });
        }
        const bool started = shared->started;
        lock.unlock();
        // A first connection still on its way (a name that does not resolve) keeps the client:
        // it is left to that thread.
        if (started)
        {
            // The order matters: the disconnection lets the library's loop end, the stop waits for
            // its thread, and only then can no callback use the client that is destroyed.
            mosquitto_disconnect(shared->client);
            mosquitto_loop_stop(shared->client, false);
            mosquitto_destroy(shared->client);
            shared->client = nullptr;
        }
        {
            // Set under the mutex, so that the waiting thread cannot miss the notification between
            // testing the flag and going to sleep.
            const std::lock_guard endLock(ended->first);
            *done = true;
        }
        ended->second.notify_all();
    });
    std::unique_lock lock(ended->first);
    // The closing thread's own waits end at the deadline; the extra half second is for
    // disconnecting and stopping the loop. Flag, mutex and condition are held by shared pointers
    // because that thread may outlive this call.
    if (ended->second.wait_until(lock, deadline + std::chrono::milliseconds(500), [&] { return done->load(); }))
    {
        lock.unlock();
        closer.join();
    }
    else
    {
        std::fprintf(stderr, "duomark: the broker did not answer at the close; ending without it\n");
        // A std::thread destroyed while still joinable ends the program, so it is let go here.
        closer.detach();
    }
}
