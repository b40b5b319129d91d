#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/logentry.h"
#include "engine/side.h"
#include "engine/timecontrol.h"

// The messages a clock publishes about its board, and their topics, as plain values: the writers
// that turn them into JSON, and the readers that take them back from the network, where anything
// may arrive. docs/broadcast.md is the contract; a change to what a reader of an earlier version
// would misread takes a new version, in the topic as well as in the messages.
inline constexpr int dmBroadcastVersion = 1;

// What a reader takes at all: a message larger than this is dropped unread.
inline constexpr std::size_t dmMaxMessageBytes = 4096;
// The bounds a reader holds a message's numbers to; outside them the message is dropped.
inline constexpr int dmMaxBoard = 9999;
inline constexpr std::size_t dmMaxEventNameBytes = 64;
inline constexpr long long dmMaxWireClockMs = 1000LL * 3600 * 1000; // a thousand hours, either sign
inline constexpr int dmMaxMoveNumber = 100000;
inline constexpr int dmMaxPeriod = 64;
inline constexpr long long dmMaxSequence = 1LL << 53; // exact in any reader's doubles
inline constexpr long long dmMaxTimeStampMs = 1LL << 53;

// One side of the board as a state message tells it. The overtime counts are there only in a
// mode that has them: the periods still to come (byo-yomi) and the moves still to play in the
// running block (Canadian).
struct dmSideState
{
    long long remainingMs = 0;
    int moveNumber = 1;
    std::optional<int> periodsLeft;
    std::optional<int> blockMovesLeft;

    bool operator==(const dmSideState& other) const = default;
};

// A board's whole state at a moment: the sequence number of the clock's messages, the clock's wall
// time in milliseconds since the epoch, both sides, who is to move, whether a clock runs, the
// mode's name on the wire (dmWireModeName), the period in play and how many the chain has, the
// chain as a PGN TimeControl value, and the sides whose flags fell with the one that fell first.
struct dmBoardState
{
    long long sequence = 0;
    long long timeStampMs = 0;
    dmPerSide<dmSideState> sides;
    dmSide toMove = dmSide::White;
    dmControlState run = dmControlState::Stopped;
    std::string mode = "standard";
    int period = 1;
    int periodCount = 1;
    std::string timeControl = "?";
    std::vector<dmSide> fallen;
    std::optional<dmSide> fellFirst;

    bool operator==(const dmBoardState& other) const = default;
};

// What happened on a board: a line of the game's log, or a reset, which the log does not hold.
enum class dmBoardEventKind
{
    Move,
    Pause,
    Resume,
    Correction,
    Period,
    Flag,
    Reset,
};

struct dmBoardEvent
{
    long long sequence = 0;
    long long timeStampMs = 0;
    dmBoardEventKind kind = dmBoardEventKind::Move;
    dmSide side = dmSide::White;
    int moveNumber = 1;
    long long tookMs = 0;
    dmPerSide<long long> leftMs;
    int period = 1;

    bool operator==(const dmBoardEvent& other) const = default;
};

// A log entry as an event, with the clock's sequence number; its time stamp is the entry's time
// of day.
dmBoardEvent dmEventOf(const dmLogEntry& entry, long long sequence);
// The name a mode goes by on the wire: a lower-case word that later versions of the clock may
// add to, so a reader keeps a name it does not know as it came.
const char* dmWireModeName(dmMode mode);

std::string dmWriteState(const dmBoardState& state);
std::string dmWriteEvent(const dmBoardEvent& event);
// The readers take only what the contract allows and drop the rest: not JSON, not an object,
// another version, a field missing or of another type, a number outside its bounds, a text too
// long or with characters the contract does not use. Fields they do not know are left unread,
// so that a later clock's additions do not blind an earlier view.
std::optional<dmBoardState> dmReadState(std::string_view payload);
std::optional<dmBoardEvent> dmReadEvent(std::string_view payload);

// The topics: duomark/v1/<event>/<board>/{state,event,status}. An event's name is 1 to 64 of
// letters, digits, '-', '_' and '.', so that it can never hold MQTT's wildcards or a level's '/';
// a board is a number from 1 to dmMaxBoard written without leading zeros.
enum class dmTopicKind
{
    State,
    Event,
    Status,
};

struct dmTopic
{
    std::string event;
    int board = 0;
    dmTopicKind kind = dmTopicKind::State;

    bool operator==(const dmTopic& other) const = default;
};

bool dmIsEventName(std::string_view name);
bool dmIsBoard(int board);
// The topic of a board's messages of that kind; the event's name and the board must be valid.
std::string dmTopicOf(std::string_view event, int board, dmTopicKind kind);
// What an arbiter's view subscribes to: every board's messages of the event.
std::string dmEventSubscription(std::string_view event);
std::optional<dmTopic> dmReadTopic(std::string_view topic);

// The status message's two payloads; the second is also the connection's last will.
inline constexpr std::string_view dmStatusOnline = "online";
inline constexpr std::string_view dmStatusOffline = "offline";
