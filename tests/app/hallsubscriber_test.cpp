#include <mutex>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/hallsubscriber.h"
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
    void HangUp() const
    {
        for (int client; (client = ::accept(listening, nullptr, nullptr)) >= 0;)
            ::close(client);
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
