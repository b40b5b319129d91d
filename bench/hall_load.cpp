// A load generator for the tournament hall: N boards' clocks as the program publishes them, each
// on its own connection to the broker: status online, a state at each move (every 5 to 60 s, at
// random) and a heartbeat state every 10 s while its clock runs, with the move's event. All from
// one thread, for the given seconds. Usage: hall_load HOST PORT EVENT BOARDS SECONDS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <mosquitto.h>

#include "broadcast/message.h"
#include "engine/timesource.h"

namespace
{
// One simulated clock. The state holds the times as they stood at moveStartMs; what the side to
// move has used since is taken off only when the move ends. The three moments are wall-clock
// milliseconds.
struct Board
{
    mosquitto* client = nullptr;
    int number = 0;
    dmBoardState state;
    long long nextMoveMs = 0;
    long long nextBeatMs = 0;
    long long moveStartMs = 0;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: hall_load HOST PORT EVENT BOARDS SECONDS\n");
        return 2;
    }
    const std::string host = argv[1];
    const int port = std::atoi(argv[2]);
    const std::string event = argv[3];
    const int count = std::atoi(argv[4]);
    const long long seconds = std::atoll(argv[5]);
    mosquitto_lib_init();
    // The seed is fixed, so each run draws the same sequence of thinking times.
    std::mt19937 random(42);
    std::uniform_int_distribution<long long> thinking(5000, 60000);
    std::vector<Board> boards(static_cast<size_t>(count));
    // Taken before the boards connect, so the time spent connecting counts towards the run's
    // seconds and the first moves.
    const long long start = dmWallClockMs();
    for (int i = 0; i < count; ++i)
    {
        Board& board = boards[static_cast<size_t>(i)];
        board.number = i + 1;
        board.client = mosquitto_new(nullptr, true, nullptr);
        const std::string status = dmTopicOf(event, board.number, dmTopicKind::Status);
        // The will travels with the connection request, so it has to be set before connecting. It
        // is retained on the same topic as "online" below, so it replaces that if the connection
        // breaks off.
        mosquitto_will_set(board.client, status.c_str(), 7, "offline", 1, true);
        if (mosquitto_connect(board.client, host.c_str(), port, 10) != MOSQ_ERR_SUCCESS)
        {
            std::fprintf(stderr, "board %d could not connect\n", board.number);
            return 1;
        }
        mosquitto_publish(board.client, nullptr, status.c_str(), 6, "online", 1, true);
        board.state.sides[dmSide::White].remainingMs = 5400000;
        board.state.sides[dmSide::Black].remainingMs = 5400000;
        board.state.run = dmControlState::Running;
        // Matches the figures used here: 5400 s is the starting 5400000 ms, 30 s the 30000 ms
        // added at each move.
        board.state.timeControl = "5400+30";
        board.state.mode = "add-after";
        board.moveStartMs = start;
        board.nextMoveMs = start + thinking(random);
        board.nextBeatMs = start; // the first state at once
    }
    long long published = 0;
    for (long long now = dmWallClockMs(); now - start < seconds * 1000; now = dmWallClockMs())
    {
        for (Board& board : boards)
        {
            bool send = false;
            if (now >= board.nextMoveMs)
            {
                const dmSide mover = board.state.toMove;
                const long long took = now - board.moveStartMs;
                // A move of 12000 ms from 5400000 leaves 5400000 + 30000 - 12000 = 5418000.
                board.state.sides[mover].remainingMs += 30000 - took;
                board.state.sides[mover].moveNumber += 1;
                board.state.toMove = dmOther(mover);
                board.moveStartMs = now;
                board.nextMoveMs = now + thinking(random);
                dmBoardEvent move;
                move.sequence = board.state.sequence++;
                move.timeStampMs = now;
                move.side = mover;
                // The count has already gone up, so one is taken off to name the move just
                // completed.
                move.moveNumber = board.state.sides[mover].moveNumber - 1;
                move.tookMs = took;
                move.leftMs = {board.state.sides[dmSide::White].remainingMs, board.state.sides[dmSide::Black].remainingMs};
                const std::string text = dmWriteEvent(move);
                const std::string topic = dmTopicOf(event, board.number, dmTopicKind::Event);
                mosquitto_publish(board.client, nullptr, topic.c_str(), static_cast<int>(text.size()), text.data(), 1, false);
                send = true;
            }
            if (send || now >= board.nextBeatMs)
            {
                board.state.sequence++;
                board.state.timeStampMs = now;
                // The running side's time as its face would show it now.
                dmBoardState shown = board.state;
                // Only the copy is reduced; doing this to the board's own state would charge the
                // same time again at the next beat. Ten seconds into a move from 5400000 it sends
                // 5390000. Right after a move the difference is 0.
                shown.sides[shown.toMove].remainingMs -= now - board.moveStartMs;
                const std::string text = dmWriteState(shown);
                const std::string topic = dmTopicOf(event, board.number, dmTopicKind::State);
                // Retained, unlike the event, so that a later subscriber gets the latest state at
                // once.
                mosquitto_publish(board.client, nullptr, topic.c_str(), static_cast<int>(text.size()), text.data(), 1, true);
                // Counted from this state, so a move also puts off the next beat.
                board.nextBeatMs = now + 10000;
                ++published;
            }
            // Runs on every pass, even with nothing to send, because acknowledgements and
            // keep-alives are handled here. The zero timeout keeps one board from holding up the
            // rest.
            mosquitto_loop(board.client, 0, 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (Board& board : boards)
    {
        mosquitto_disconnect(board.client);
        mosquitto_destroy(board.client);
    }
    mosquitto_lib_cleanup();
    std::printf("%lld states\n", published);
    return 0;
}
