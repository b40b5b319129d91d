#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <wx/string.h>

#include "app/controller.h"
#include "broadcast/brokerurl.h"

// The state of the broadcast's link, as its mark in the status panel shows it.
enum class dmLink
{
    Off,        // no broadcast
    Connecting, // the first connection is on its way
    Live,       // connected: what the board does reaches the broker
    Lost,       // the connection broke, or was refused; the library tries again by itself
};

// Where and as what a clock broadcasts its board.
struct dmBroadcastOptions
{
    dmBrokerUrl broker;
    std::string event;
    int board = 1;
    std::string user;     // none when empty
    std::string password; // with the user
    bool findPassword = false; // the user's password is to come from the desktop's secret store
    std::string caFile;   // for TLS: the CA to verify the broker by; the system's store when empty
};

// Publishes the board to an MQTT broker through libmosquitto: the state (retained) at every change
// and every 10 s while a clock runs, the events, and the clock's status with "offline" as the
// connection's last will. The network is the library's thread's alone: nothing here waits for it,
// a message that cannot go now is dropped (the retained state goes again at the next connection),
// and nothing received is read. Changes of the link reach `onLink` on the window's thread.
class dmBoardPublisher : public dmBoardObserver
{
public:
    dmBoardPublisher(const dmBroadcastOptions& options, std::function<void(dmLink, const wxString&)> onLink);
    // Closes with a short deadline, when Close was not called.
    ~dmBoardPublisher();
    dmBoardPublisher(const dmBoardPublisher&) = delete;
    dmBoardPublisher& operator=(const dmBoardPublisher&) = delete;

    void BoardMayHaveChanged(const dmGame& game) override;
    void BoardEvents(const std::vector<dmLogEntry>& entries) override;
    void BoardReset(const dmGame& game) override;

    // Publishes "offline" and disconnects, waiting until the deadline at most; a connection that is
    // not done by then (a broker that does not answer, a name that does not resolve) is left to
    // its thread and never joined.
    void Close(std::chrono::steady_clock::time_point deadline);

    // How often a running clock's state goes out when nothing else changes.
    static constexpr std::chrono::seconds heartbeat{10};
    // The connection's keep-alive: the broker tells a silent clock's last will after one and a
    // half of these.
    static constexpr int keepAliveSeconds = 10;

    struct Shared; // what the library's thread shares with this object

private:
    void PublishState(const dmGame& game);
    void Publish(const std::string& topic, const std::string& payload, bool retain);

    std::shared_ptr<Shared> shared;
    dmBroadcastOptions options;
    long long sequence = 0;
    // What changes of the board the state tells apart, but a running clock's passing time.
    using Signature = std::tuple<int, int, int, int, int, int, int, int, int, int, int, int, int>;
    Signature published{};
    bool havePublished = false;
    std::chrono::steady_clock::time_point publishedAt;
    bool closed = false;
};
