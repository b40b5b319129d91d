/*
 * Checks the broadcast's text formats from both sides: what the writers produce must read back
 * equal, and input outside the format must be refused. FullState supplies a state with its fields
 * filled in, which is compared after a round trip and also serves as the valid message that Edited
 * spoils one way at a time. Two tests play short games on a time source moved by hand, turn them
 * into messages with dmBoardStateOf and compare exact numbers. The topic and broker address tests
 * need no state and pair accepted spellings with refused ones.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "broadcast/boardstate.h"
#include "broadcast/brokerurl.h"
#include "broadcast/message.h"
#include "engine/game.h"
#include "engine/timesource.h"

using nlohmann::json;

namespace
{
// The values depend on each other, because the refusal cases start from them: period 2 of 3 makes
// 4 too high, and both sides having fallen makes a missing first one invalid. Changing a value
// here can make such a case pass or fail for another reason.
dmBoardState FullState()
{
    dmBoardState state;
    state.sequence = 41;
    state.timeStampMs = 1798000000123;
    // White is 250 ms past zero, so negative times must survive the trip. Each side has one of the
    // two optional overtime counts and lacks the other, which covers both present and absent
    // values.
    state.sides = {dmSideState{-250, 41, 2, std::nullopt}, dmSideState{5400000, 40, std::nullopt, 7}};
    state.toMove = dmSide::Black;
    state.run = dmControlState::Paused;
    state.mode = "add-after";
    state.period = 2;
    state.periodCount = 3;
    state.timeControl = "40/5400+30:1800+30";
    state.fallen = {dmSide::White, dmSide::Black};
    state.fellFirst = dmSide::White;
    return state;
}

// Parses a written message, lets the callback change it and writes it out again, so the rest stays
// valid. The payload must be valid JSON, since parse throws otherwise, and the callback is a plain
// function pointer, so a lambda passed here cannot capture anything.
std::string Edited(const std::string& payload, void (*edit)(json&))
{
    json message = json::parse(payload);
    edit(message);
    return message.dump();
}
} // namespace

TEST(BoardMessages, WhatIsWrittenReadsBackTheSame)
{
    const dmBoardState state = FullState();
    EXPECT_EQ(dmReadState(dmWriteState(state)), state);
    // The default state has to be acceptable to the reader too, not only one with its fields
    // filled in.
    dmBoardState plain;
    EXPECT_EQ(dmReadState(dmWriteState(plain)), plain);

    // The times left are listed White first, so Black's is -20, below zero as a clock can be after
    // its flag.
    dmLogEntry entry{dmLogKind::Move, dmSide::Black, 12, 31500, {dmPerSide<int>{4000, -20}}, 2, 1798000000999};
    const dmBoardEvent event = dmEventOf(entry, 7);
    EXPECT_EQ(event.timeStampMs, entry.timeOfDayMs);
    EXPECT_EQ(event.leftMs[dmSide::Black], -20);
    EXPECT_EQ(dmReadEvent(dmWriteEvent(event)), event);
    // A reset is made here without a log entry; the fields left at their defaults must still pass
    // the reader.
    dmBoardEvent reset;
    reset.kind = dmBoardEventKind::Reset;
    EXPECT_EQ(dmReadEvent(dmWriteEvent(reset)), reset);
}

// The game as it stands goes into the message: the side to move's time as its face shows it, the
// move numbers, the period and the chain, and a flag while the game stands halted by it.
TEST(BoardMessages, StateOfAGameFollowsItsMovesAndItsFlag)
{
    // Time passes only through Advance, so the remaining times below can be compared exactly.
    dmManualTimeSource now;
    dmGame game(now);
    // Written out as the time control, this chain is 1 move in 60 s with 30 s added, then 1800 s
    // with 30 s added: "1/60+30:1800+30".
    const std::vector<dmSetting> periods = {
        {dmMode::AddAfter, 30000, {dmTime(60000), dmTime(60000)}, 1},
        {dmMode::AddAfter, 30000, {dmTime(1800000), dmTime(1800000)}, dmNoMoveLimit}};
    dmSavedGame start;
    start.time = {dmTime(60000), dmTime(60000)};
    game.Setup(periods, start);

    dmBoardState state = dmBoardStateOf(game, 3, 1000);
    EXPECT_EQ(state.sequence, 3);
    EXPECT_EQ(state.timeStampMs, 1000);
    EXPECT_EQ(state.run, dmControlState::Stopped);
    EXPECT_EQ(state.timeControl, "1/60+30:1800+30");
    EXPECT_EQ(state.periodCount, 2);
    EXPECT_TRUE(state.fallen.empty());

    game.PlayerKey(game.PositionToMove()); // White's clock starts
    now.Advance(10000);
    game.PlayerKey(game.PositionToMove()); // White's first move, 10 s
    state = dmBoardStateOf(game, 4, 2000);
    EXPECT_EQ(state.toMove, dmSide::Black);
    EXPECT_EQ(state.run, dmControlState::Running);
    EXPECT_EQ(state.mode, "add-after");
    // 60000 - 10000 used + 30000 added after the move = 80000. The second period's 1800000 is not
    // included, although the first period asks for a single move.
    EXPECT_EQ(state.sides[dmSide::White].remainingMs, 80000);
    EXPECT_EQ(state.sides[dmSide::White].moveNumber, 2);
    EXPECT_FALSE(state.sides[dmSide::White].periodsLeft);

    // Black has not moved yet and so has no added time: 60000 - 20000 leaves 40000.
    now.Advance(20000);
    game.Tick();
    EXPECT_EQ(dmBoardStateOf(game, 5, 3000).sides[dmSide::Black].remainingMs, 40000);

    // Together with the 20 s before, Black has now used 61 s of its 60 s, so this tick reports the
    // fall. The game is then halted before the state is taken, because a flag is shown only while
    // the game stands halted by it.
    now.Advance(41000);
    ASSERT_TRUE(game.Tick());
    game.Halt();
    state = dmBoardStateOf(game, 6, 4000);
    EXPECT_EQ(state.fallen, std::vector<dmSide>{dmSide::Black});
    EXPECT_EQ(state.fellFirst, dmSide::Black);
    EXPECT_EQ(dmReadState(dmWriteState(state)), state);
}

// The overtimes' counts go with each side: a byo-yomi side's periods left from the start, a
// Canadian side's moves still to make once its blocks have begun.
TEST(BoardMessages, StateOfAnOvertimeCountsItsPeriodsAndMoves)
{
    for (dmMode mode : {dmMode::Byoyomi, dmMode::Canadian})
    {
        SCOPED_TRACE(dmInfo(mode).presetGroup);
        dmManualTimeSource now;
        dmGame game(now);
        // The last 3 is the number of periods in byo-yomi and the moves in a block in Canadian.
        // With 2000 ms of main time, 13000 ms uses it up, then one whole period of 10000 and 1000
        // of the next, leaving 2 periods. In Canadian, 3000 ms ends 1000 into the block, and the
        // move made there leaves 3 - 1 = 2.
        const std::vector<dmSetting> periods = {{mode, 10000, {dmTime(2000), dmTime(2000)}, dmNoMoveLimit, 3}};
        game.Setup(periods, dmStartOfGame(periods[0], dmPosition::Left));
        dmBoardState state = dmBoardStateOf(game, 1, 1000);
        if (mode == dmMode::Byoyomi)
            EXPECT_EQ(state.sides[dmSide::White].periodsLeft, 3);
        else
            EXPECT_FALSE(state.sides[dmSide::White].blockMovesLeft);
        game.PlayerKey(game.PositionToMove());
        // White's main time and one byo-yomi period and a second, or a second into the block.
        now.Advance(mode == dmMode::Byoyomi ? 13000 : 3000);
        game.Tick();
        game.PlayerKey(game.PositionToMove());
        state = dmBoardStateOf(game, 2, 2000);
        if (mode == dmMode::Byoyomi)
            EXPECT_EQ(state.sides[dmSide::White].periodsLeft, 2);
        else
            EXPECT_EQ(state.sides[dmSide::White].blockMovesLeft, 2);
        // Black's clock has not run, so it has no block in either mode.
        EXPECT_FALSE(state.sides[dmSide::Black].blockMovesLeft);
        EXPECT_EQ(state.mode, mode == dmMode::Byoyomi ? "byo-yomi" : "canadian");
        EXPECT_EQ(dmReadState(dmWriteState(state)), state);
    }
}

// Whatever a reader cannot trust is dropped whole, never read in part.
TEST(BoardMessages, ReadersDropWhatTheContractDoesNotAllow)
{
    const std::string good = dmWriteState(FullState());
    // If the unedited message were refused, every case below would pass without testing anything.
    ASSERT_TRUE(dmReadState(good));
    // Several cases sit just past a limit: period 4 of 3, one millisecond over dmMaxWireClockMs,
    // and 18446744073709551615, which does not fit a signed 64-bit number. The padded message is
    // refused for its size, since an unknown field alone is ignored, as the check after the loop
    // shows.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"empty", ""},
        {"not JSON", "{\"v\":1,"},
        {"an array", "[1,2]"},
        {"a number", "12"},
        {"another version", Edited(good, [](json& m) { m["v"] = 2; })},
        {"no sequence", Edited(good, [](json& m) { m.erase("seq"); })},
        {"a negative sequence", Edited(good, [](json& m) { m["seq"] = -1; })},
        {"a fraction", Edited(good, [](json& m) { m["white"]["ms"] = 1.5; })},
        {"a number as text", Edited(good, [](json& m) { m["white"]["ms"] = "100"; })},
        {"absurd time", Edited(good, [](json& m) { m["black"]["ms"] = 1e300; })},
        {"past 64 bits", Edited(good, [](json& m) { m["ts"] = 18446744073709551615ULL; })},
        {"time past the bound", Edited(good, [](json& m) { m["black"]["ms"] = dmMaxWireClockMs + 1; })},
        {"move 0", Edited(good, [](json& m) { m["white"]["move"] = 0; })},
        {"negative overtime", Edited(good, [](json& m) { m["white"]["periodsLeft"] = -1; })},
        {"nobody to move", Edited(good, [](json& m) { m["toMove"] = "red"; })},
        {"an unknown run state", Edited(good, [](json& m) { m["run"] = "sprinting"; })},
        {"period past the chain", Edited(good, [](json& m) { m["period"] = 4; })},
        {"a mode with odd characters", Edited(good, [](json& m) { m["mode"] = "std\n<b>"; })},
        {"a long mode", Edited(good, [](json& m) { m["mode"] = std::string(33, 'a'); })},
        {"an odd time control", Edited(good, [](json& m) { m["timeControl"] = "40/5400 DROP"; })},
        {"a side twice among the fallen", Edited(good, [](json& m) { m["flag"]["fallen"] = {"white", "white"}; })},
        {"first not among the fallen",
         Edited(good, [](json& m) { m["flag"] = {{"fallen", {"black"}}, {"first", "white"}}; })},
        {"fallen without a first", Edited(good, [](json& m) { m["flag"]["first"] = nullptr; })},
        {"no flag", Edited(good, [](json& m) { m.erase("flag"); })},
        {"too large", Edited(good, [](json& m) { m["pad"] = std::string(dmMaxMessageBytes, ' '); })},
        {"nested deep", std::string(3000, '[') + std::string(3000, ']')},
    };
    for (const auto& [what, payload] : bad)
        EXPECT_FALSE(dmReadState(payload)) << what;

    // Fields a later version adds are left unread.
    EXPECT_TRUE(dmReadState(Edited(good, [](json& m) { m["clockName"] = "hall B"; })));

    // A state message is refused as an event even though it is valid in itself, so the two kinds
    // cannot be mistaken for each other.
    const std::string event = dmWriteEvent(dmEventOf(dmLogEntry{}, 1));
    ASSERT_TRUE(dmReadEvent(event));
    EXPECT_FALSE(dmReadEvent(Edited(event, [](json& m) { m["kind"] = "resign"; })));
    EXPECT_FALSE(dmReadEvent(Edited(event, [](json& m) { m["tookMs"] = -5; })));
    EXPECT_FALSE(dmReadEvent(good));
}

TEST(BoardMessages, TopicsNameTheEventTheBoardAndTheKind)
{
    EXPECT_EQ(dmTopicOf("Open-2027", 12, dmTopicKind::State), "duomark/v1/Open-2027/12/state");
    // In MQTT a plus sign stands for exactly one level, so this covers every board and kind of
    // this one event.
    EXPECT_EQ(dmEventSubscription("Open-2027"), "duomark/v1/Open-2027/+/+");
    EXPECT_EQ(dmReadTopic("duomark/v1/Open-2027/12/event"), (dmTopic{"Open-2027", 12, dmTopicKind::Event}));
    EXPECT_EQ(dmReadTopic("duomark/v1/a.b_c/9999/status"), (dmTopic{"a.b_c", 9999, dmTopicKind::Status}));
    // Board numbers run from 1 to 9999 without leading zeros, signs or trailing characters, so a
    // board has one spelling only. The event name may not be empty or hold a space or a plus sign,
    // and nothing may follow the kind.
    for (const char* topic : {"duomark/v2/open/1/state", "duomark/v1/open/0/state", "duomark/v1/open/012/state",
                              "duomark/v1/open/10000/state", "duomark/v1/open/-1/state", "duomark/v1/open/1/state/x",
                              "duomark/v1/open/1/", "duomark/v1/op en/1/state", "duomark/v1/op+n/1/state",
                              "duomark/v1//1/state", "duomark/v1/open/1x/state", "duomark/v1/open"})
        EXPECT_FALSE(dmReadTopic(topic)) << topic;
    // The length limit is inclusive: a name of exactly dmMaxEventNameBytes is accepted and one
    // byte more is not.
    EXPECT_TRUE(dmIsEventName(std::string(dmMaxEventNameBytes, 'e')));
    EXPECT_FALSE(dmIsEventName(std::string(dmMaxEventNameBytes + 1, 'e')));
    EXPECT_FALSE(dmIsEventName("open/#"));
}

TEST(BrokerUrl, NamesAHostAndAPortOnly)
{
    EXPECT_EQ(dmReadBrokerUrl("mqtt://127.0.0.1:1884"), (dmBrokerUrl{false, "127.0.0.1", 1884}));
    // Without a port, the scheme decides: 1883 for mqtt and 8883 for mqtts.
    EXPECT_EQ(dmReadBrokerUrl("mqtt://hall.example.org"), (dmBrokerUrl{false, "hall.example.org", 1883}));
    // A lone slash at the end is tolerated, while a path after it is refused below.
    EXPECT_EQ(dmReadBrokerUrl("mqtts://broker-1/"), (dmBrokerUrl{true, "broker-1", 8883}));
    // The brackets keep the address's own colons apart from the one before the port, and are not
    // part of the host returned.
    EXPECT_EQ(dmReadBrokerUrl("mqtts://[::1]:8884"), (dmBrokerUrl{true, "::1", 8884}));
    // Ports must be plain digits from 1 to 65535, so 0, 65536, "12ab", "+80" and an empty port all
    // fail. User names, unclosed brackets and hosts that start with a dash are refused as well.
    for (const char* url : {"", "http://host", "mqtt://", "mqtt://:1883", "mqtt://host:", "mqtt://host:0",
                            "mqtt://host:65536", "mqtt://host:12ab", "mqtt://user:pw@host", "mqtt://host/path",
                            "mqtt://-o=evil", "mqtt://ho st", "mqtt://[::1", "mqtt://[::1]x", "mqtt://host:+80"})
        EXPECT_FALSE(dmReadBrokerUrl(url)) << url;
}
