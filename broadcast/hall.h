#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "broadcast/message.h"

// What an arbiter's view knows of an event's boards, from the messages it received: each board's
// latest state, whether its clock is online, and when it was last heard of. Messages that are
// not the contract's, of another event, older than the state held, or of a board past the most
// the view keeps are dropped and counted. Times are the view's: a wall clock for the messages'
// time stamps and a monotonic one for the silence and the extrapolation, both in milliseconds.
class dmHall
{
public:
    // A board that has sent nothing for this long while its clock runs is taken as lost: a running
    // clock sends its state at least every 10 s.
    static constexpr long long defaultSilenceMs = 30000;
    // The most a message's time stamp is believed to lag behind the view's wall clock: a clock
    // whose wall clock is off by more is extrapolated from when its message arrived.
    static constexpr long long maxLagMs = 2000;
    // A state the broker kept and handed over as the view subscribed may be as old as a running
    // clock's heartbeat (10 s) on top of that: believed that far, so that a view started or
    // reconnected in mid-game shows the times at once as they are.
    static constexpr long long maxRetainedLagMs = 12000;

    explicit dmHall(std::string event, std::size_t maxBoards = 5000, long long silenceMs = defaultSilenceMs);

    struct Board
    {
        dmBoardState state;
        bool online = false;
        bool haveState = false;
        long long heardMs = 0;       // monotonic: the last message of the board
        long long stateHeardMs = 0;  // monotonic: when the state held arrived
        long long lagMs = 0;         // how old the state was when it arrived
    };

    // Takes one message (`retained`: one the broker kept, sent as the view subscribed); false when
    // it was dropped.
    bool Take(std::string_view topic, std::string_view payload, long long wallNowMs, long long monotonicNowMs,
              bool retained = false);

    const std::map<int, Board>& Boards() const { return boards; }
    std::size_t Dropped() const { return dropped; }
    long long SilenceMs() const { return silenceMs; }

    // A board's side's time now: the running side's extrapolated from its state's time stamp, the
    // other's as it came. Never below what the clock would show at its flag.
    long long RemainingNow(const Board& board, dmSide side, long long monotonicNowMs) const;
    // The clock went offline (its own word, or its last will), or its clock runs and has been
    // silent longer than the bound.
    bool IsLost(const Board& board, long long monotonicNowMs) const;

private:
    std::string event;
    std::size_t maxBoards;
    long long silenceMs;
    std::map<int, Board> boards;
    std::size_t dropped = 0;
};
