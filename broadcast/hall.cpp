#include "broadcast/hall.h"

#include <algorithm>
#include <utility>

dmHall::dmHall(std::string event, std::size_t maxBoards, long long silenceMs)
    : event(std::move(event)), maxBoards(maxBoards), silenceMs(silenceMs)
{
}

bool dmHall::Take(std::string_view topic, std::string_view payload, long long wallNowMs, long long monotonicNowMs,
                  bool retained)
{
    const auto read = dmReadTopic(topic);
    if (!read || read->event != event)
    {
        ++dropped;
        return false;
    }
    // Parse before making room for a new board, so that junk never takes a board's place.
    std::optional<dmBoardState> state;
    bool online = false;
    switch (read->kind)
    {
    case dmTopicKind::State:
        state = dmReadState(payload);
        if (!state)
        {
            ++dropped;
            return false;
        }
        break;
    case dmTopicKind::Status:
        if (payload != dmStatusOnline && payload != dmStatusOffline)
        {
            ++dropped;
            return false;
        }
        online = payload == dmStatusOnline;
        break;
    case dmTopicKind::Event:
        // The view draws from the states; an event only says the board is alive.
        if (!dmReadEvent(payload))
        {
            ++dropped;
            return false;
        }
        break;
    }
    auto found = boards.find(read->board);
    if (found == boards.end())
    {
        if (boards.size() >= maxBoards)
        {
            ++dropped;
            return false;
        }
        found = boards.emplace(read->board, Board{}).first;
    }
    Board& board = found->second;
    board.heardMs = monotonicNowMs;
    switch (read->kind)
    {
    case dmTopicKind::State:
        // A state older by both counts than the one held is a late copy; a clock started afresh
        // counts from 0 again but its time stamps go on.
        if (board.haveState && state->sequence <= board.state.sequence &&
            state->timeStampMs <= board.state.timeStampMs)
        {
            ++dropped;
            return false;
        }
        board.state = std::move(*state);
        board.haveState = true;
        board.stateHeardMs = monotonicNowMs;
        board.lagMs = std::clamp(wallNowMs - board.state.timeStampMs, 0LL, retained ? maxRetainedLagMs : maxLagMs);
        break;
    case dmTopicKind::Status:
        board.online = online;
        break;
    case dmTopicKind::Event:
        break;
    }
    return true;
}

long long dmHall::RemainingNow(const Board& board, dmSide side, long long monotonicNowMs) const
{
    const long long held = board.state.sides[side].remainingMs;
    if (board.state.run != dmControlState::Running || board.state.toMove != side || IsLost(board, monotonicNowMs))
        return held;
    const long long elapsed = board.lagMs + std::max(0LL, monotonicNowMs - board.stateHeardMs);
    return std::max(held - elapsed, std::min(held, 0LL));
}

bool dmHall::IsLost(const Board& board, long long monotonicNowMs) const
{
    if (!board.online)
        return true;
    return board.haveState && board.state.run == dmControlState::Running &&
           monotonicNowMs - board.heardMs > silenceMs;
}
