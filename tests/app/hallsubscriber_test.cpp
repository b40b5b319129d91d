#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/hallsubscriber.h"
#include "app/publisher.h"
#include "tests/common/guitest.h"

namespace
{
// A broker that hangs up on every client at once, so that the library's thread has news.
class HangingUp
{
public:
    HangingUp()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        listening = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::bind(listening, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listening, 8);
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~HangingUp() { ::close(listening); }
    // How many clients it hung up on.
    int HangUp() const
    {
        int clients = 0;
        for (int client; (client = ::accept(listening, nullptr, nullptr)) >= 0; ++clients)
            ::close(client);
        return clients;
    }

    int port = 0;

private:
    int listening = -1;
};
} // namespace

// A callback may hold what belongs to the window's thread, such as a weak reference to the view's
// window, whose copies the toolkit keeps in a list of that window's: the subscriber copies its
// callbacks there alone, also when the library's thread has news (here: a connection cut).
TEST(HallSubscriber, CallbacksAreCopiedOnTheWindowsThreadAlone)
{
    struct Copies
    {
        std::mutex mutex;
        std::set<std::thread::id> threads;
        std::set<dmLink> told;
    };
    auto copies = std::make_shared<Copies>();
    struct Probe
    {
        explicit Probe(std::shared_ptr<Copies> copies_) : copies(std::move(copies_)) {}
        Probe(const Probe& other) : copies(other.copies)
        {
            const std::lock_guard lock(copies->mutex);
            copies->threads.insert(std::this_thread::get_id());
        }
        void operator()(dmLink link, const wxString&) const
        {
            const std::lock_guard lock(copies->mutex);
            copies->told.insert(link);
        }
        std::shared_ptr<Copies> copies;
    };
    HangingUp broker;
    dmBroadcastOptions options;
    options.broker.host = "127.0.0.1";
    options.broker.port = broker.port;
    options.event = "open";
    {
        dmHallSubscriber subscriber(options, [] {}, Probe(copies));
        for (int i = 0; i < 500; ++i)
        {
            broker.HangUp();
            dmPumpEvents();
            const std::lock_guard lock(copies->mutex);
            if (copies->told.count(dmLink::Lost))
                break;
            wxMilliSleep(10);
        }
    }
    const std::lock_guard lock(copies->mutex);
    EXPECT_EQ(copies->told.count(dmLink::Lost), 1u) << "the cut link was not told";
    EXPECT_EQ(copies->threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

// The client library goes on without TLS where it cannot set it up (here: a CA file gone since the
// options were read), and would send the login in the clear to a broker asked for over TLS. Neither
// the clock's publisher nor the arbiter's view then connects at all; each says why.
TEST(BrokerClient, TlsThatCannotBeSetUpMakesNoConnection)
{
    HangingUp broker;
    dmBroadcastOptions options;
    options.broker = {.tls = true, .host = "127.0.0.1", .port = broker.port};
    options.event = "open";
    options.user = "board1";
    options.password = "pw-one";
    options.caFile = "/nonexistent/hall-ca.crt";
    std::vector<wxString> told;
    const auto tell = [&told](dmLink link, const wxString& why) {
        if (link == dmLink::Lost)
            told.push_back(why);
    };
    int connections = 0;
    {
        dmBoardPublisher publisher(options, tell);
        dmHallSubscriber subscriber(options, [] {}, tell);
        for (int i = 0; i < 30; ++i)
        {
            connections += broker.HangUp();
            dmPumpEvents();
            wxMilliSleep(10);
        }
        publisher.Close(std::chrono::steady_clock::now());
    }
    connections += broker.HangUp();
    EXPECT_EQ(connections, 0);
    ASSERT_EQ(told.size(), 2u);
    for (const wxString& why : told)
        EXPECT_TRUE(why.StartsWith("TLS cannot be set up")) << why;
}
