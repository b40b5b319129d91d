/*
 * Converts a board's state, its events and their topics between plain values and the text sent
 * over the network. The writers check nothing and dump one JSON object. Both message readers pass
 * the same gates: ReadObject limits and parses the payload, ReadHeader checks version and
 * numbering, and small helpers take single fields, giving nothing for one that is missing or out
 * of bounds. A message is therefore taken whole or not at all. Topics are built and split against
 * one shared root and table of kinds. Nothing is kept between calls.
 */
#include "broadcast/message.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace
{
const char* SideName(dmSide side)
{
    return side == dmSide::White ? "white" : "black";
}

// The type is tested before get_ref, which throws on a value that is not a string. Names match
// exactly, so "White" is refused.
std::optional<dmSide> SideNamed(const json& value)
{
    if (!value.is_string())
        return std::nullopt;
    const auto& name = value.get_ref<const std::string&>();
    if (name == "white")
        return dmSide::White;
    if (name == "black")
        return dmSide::Black;
    return std::nullopt;
}

const char* RunName(dmControlState run)
{
    switch (run)
    {
    case dmControlState::Stopped:
        return "stopped";
    case dmControlState::Paused:
        return "paused";
    case dmControlState::Running:
        return "running";
    }
    // Reached only by a value outside the enum's names, so that the caller still gets a valid
    // string.
    return "stopped";
}

// One table serves both directions: dmWriteEvent looks a name up by kind, dmReadEvent a kind by
// name. The writer uses the row it finds without testing for the end, so a new kind needs a row
// here as well as in the enum.
constexpr std::array<std::pair<dmBoardEventKind, const char*>, 7> eventKinds = {{
    {dmBoardEventKind::Move, "move"},
    {dmBoardEventKind::Pause, "pause"},
    {dmBoardEventKind::Resume, "resume"},
    {dmBoardEventKind::Correction, "correction"},
    {dmBoardEventKind::Period, "period"},
    {dmBoardEventKind::Flag, "flag"},
    {dmBoardEventKind::Reset, "reset"},
}};

// A whole number within the bounds, or nothing: a fraction, a text, a number past what a 64-bit
// integer holds are all refused alike.
std::optional<long long> Whole(const json& object, const char* key, long long low, long long high)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    long long value = 0;
    // The parser stores a number without a minus sign as unsigned. It is compared before the cast,
    // because 18446744073709551615 would turn into -1 and then pass as a clock time of -1 ms. This
    // needs a high bound that is not negative, which all the callers give.
    if (found->is_number_unsigned())
    {
        const auto unsignedValue = found->get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(high))
            return std::nullopt;
        value = static_cast<long long>(unsignedValue);
    }
    else
        value = found->get<std::int64_t>();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<int> WholeInt(const json& object, const char* key, int low, int high)
{
    const auto value = Whole(object, key, low, high);
    if (!value)
        return std::nullopt;
    // The cast loses nothing, since Whole has already held the value between two int bounds.
    return static_cast<int>(*value);
}

// A short text of the characters the contract uses in it.
template <typename Allowed>
std::optional<std::string> Text(const json& object, const char* key, std::size_t maxBytes, Allowed allowed)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    const auto& text = found->get_ref<const std::string&>();
    // The length counts bytes, not characters. Emptiness needs its own test because all_of is true
    // for an empty text.
    if (text.empty() || text.size() > maxBytes || !std::all_of(text.begin(), text.end(), allowed))
        return std::nullopt;
    return text;
}

// Serves the run and event kind names as well as the mode's, so a new name in any of them must
// keep to lower-case letters and hyphens or the readers here will drop it.
bool ModeCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || c == '-';
}

// A PGN TimeControl value: digits and its few signs.
bool TimeControlCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '/' || c == '+' || c == ':' || c == '*' || c == '?' || c == '-' ||
           c == 'd';
}

// The header every message starts with: the version, the sequence number, the time stamp.
bool ReadHeader(const json& message, long long& sequence, long long& timeStampMs)
{
    // With the same low and high bound only the exact version passes; 2 is refused just as 0 is.
    const auto version = Whole(message, "v", dmBroadcastVersion, dmBroadcastVersion);
    const auto seq = Whole(message, "seq", 0, dmMaxSequence);
    const auto ts = Whole(message, "ts", 0, dmMaxTimeStampMs);
    if (!version || !seq || !ts)
        return false;
    // The caller's values are written only once all three fields have passed.
    sequence = *seq;
    timeStampMs = *ts;
    return true;
}

std::optional<json> ReadObject(std::string_view payload)
{
    // Tested before parsing, so an oversized payload costs no parsing work.
    if (payload.size() > dmMaxMessageBytes)
        return std::nullopt;
    // No exceptions: a parse error is a discarded value.
    json message = json::parse(payload.begin(), payload.end(), nullptr, false);
    // A discarded value is not an object either, so this one test refuses broken JSON together
    // with arrays, numbers and bare texts.
    if (!message.is_object())
        return std::nullopt;
    return message;
}

std::optional<dmSideState> ReadSide(const json& message, const char* key)
{
    const auto found = message.find(key);
    if (found == message.end() || !found->is_object())
        return std::nullopt;
    // Remaining time may be negative, down to minus a thousand hours, while move numbers start at
    // 1.
    const auto remaining = Whole(*found, "ms", -dmMaxWireClockMs, dmMaxWireClockMs);
    const auto move = WholeInt(*found, "move", 1, dmMaxMoveNumber);
    if (!remaining || !move)
        return std::nullopt;
    dmSideState side{*remaining, *move, std::nullopt, std::nullopt};
    // The overtime counts are optional; one that is there must be sound.
    for (auto [name, field] : {std::pair{"periodsLeft", &dmSideState::periodsLeft},
                               std::pair{"blockMovesLeft", &dmSideState::blockMovesLeft}})
    {
        // A null counts the same as an absent field. The contains test must come first, because
        // operator[] on a constant object may not be given a key that is not there.
        if (!found->contains(name) || (*found)[name].is_null())
            continue;
        const auto count = WholeInt(*found, name, 0, dmMaxMoveNumber);
        if (!count)
            return std::nullopt;
        side.*field = *count;
    }
    return side;
}

json WriteSide(const dmSideState& side)
{
    json written = {{"ms", side.remainingMs}, {"move", side.moveNumber}};
    // This tests whether a count is set, not whether it is zero: 0 is still written, while an
    // unset count leaves its key out, which ReadSide reads back as unset.
    if (side.periodsLeft)
        written["periodsLeft"] = *side.periodsLeft;
    if (side.blockMovesLeft)
        written["blockMovesLeft"] = *side.blockMovesLeft;
    return written;
}
} // namespace

// The names must stay within ModeCharacter and 32 bytes, or dmReadState would refuse the whole
// state.
const char* dmWireModeName(dmMode mode)
{
    switch (mode)
    {
    case dmMode::Standard:
        return "standard";
    case dmMode::AddAfter:
        return "add-after";
    case dmMode::AddBefore:
        return "add-before";
    case dmMode::Bronstein:
        return "bronstein";
    case dmMode::Hourglass:
        return "hourglass";
    case dmMode::Gong:
        return "gong";
    case dmMode::Delay:
        return "delay";
    case dmMode::Byoyomi:
        return "byo-yomi";
    case dmMode::Canadian:
        return "canadian";
    }
    return "standard";
}

// No case yields Reset, so a reset event has to be filled in by other means than a log entry.
dmBoardEvent dmEventOf(const dmLogEntry& entry, long long sequence)
{
    dmBoardEvent event;
    event.sequence = sequence;
    event.timeStampMs = entry.timeOfDayMs;
    switch (entry.kind)
    {
    case dmLogKind::Move:
        event.kind = dmBoardEventKind::Move;
        break;
    case dmLogKind::Pause:
        event.kind = dmBoardEventKind::Pause;
        break;
    case dmLogKind::Resume:
        event.kind = dmBoardEventKind::Resume;
        break;
    case dmLogKind::Correction:
        event.kind = dmBoardEventKind::Correction;
        break;
    case dmLogKind::Period:
        event.kind = dmBoardEventKind::Period;
        break;
    case dmLogKind::Flag:
        event.kind = dmBoardEventKind::Flag;
        break;
    }
    event.side = entry.side;
    event.moveNumber = entry.moveNumber;
    event.tookMs = entry.tookMs;
    event.leftMs = {entry.leftMs[dmSide::White], entry.leftMs[dmSide::Black]};
    event.period = entry.period;
    return event;
}

std::string dmWriteState(const dmBoardState& state)
{
    // Made an array explicitly: a default json value would be written as null when no flag has
    // fallen, and dmReadState insists on an array.
    json fallen = json::array();
    for (dmSide side : state.fallen)
        fallen.push_back(SideName(side));
    json message = {
        {"v", dmBroadcastVersion},
        {"seq", state.sequence},
        {"ts", state.timeStampMs},
        {"white", WriteSide(state.sides[dmSide::White])},
        {"black", WriteSide(state.sides[dmSide::Black])},
        {"toMove", SideName(state.toMove)},
        {"run", RunName(state.run)},
        {"mode", state.mode},
        {"period", state.period},
        {"periods", state.periodCount},
        {"timeControl", state.timeControl},
        {"flag", {{"fallen", fallen}, {"first", state.fellFirst ? json(SideName(*state.fellFirst)) : json()}}},
    };
    return message.dump();
}

std::string dmWriteEvent(const dmBoardEvent& event)
{
    const auto kind = std::find_if(eventKinds.begin(), eventKinds.end(),
                                   [&](const auto& row) { return row.first == event.kind; });
    json message = {
        {"v", dmBroadcastVersion},
        {"seq", event.sequence},
        {"ts", event.timeStampMs},
        {"kind", kind->second},
        {"side", SideName(event.side)},
        {"move", event.moveNumber},
        {"tookMs", event.tookMs},
        {"whiteMs", event.leftMs[dmSide::White]},
        {"blackMs", event.leftMs[dmSide::Black]},
        {"period", event.period},
    };
    return message.dump();
}

// Fields are gathered first and judged together, then the run name and the flags are checked for
// sense. The state built up so far is dropped at the first failure.
std::optional<dmBoardState> dmReadState(std::string_view payload)
{
    const auto message = ReadObject(payload);
    if (!message)
        return std::nullopt;
    dmBoardState state;
    if (!ReadHeader(*message, state.sequence, state.timeStampMs))
        return std::nullopt;
    const auto white = ReadSide(*message, "white");
    const auto black = ReadSide(*message, "black");
    const auto toMove = message->contains("toMove") ? SideNamed((*message)["toMove"]) : std::nullopt;
    const auto run = Text(*message, "run", 16, ModeCharacter);
    // Only the characters and length of the mode are checked, so an unknown name is kept, whereas
    // an unknown run name is refused below.
    const auto mode = Text(*message, "mode", 32, ModeCharacter);
    const auto period = WholeInt(*message, "period", 1, dmMaxPeriod);
    const auto periods = WholeInt(*message, "periods", 1, dmMaxPeriod);
    const auto timeControl = Text(*message, "timeControl", 128, TimeControlCharacter);
    // The two periods are compared only after both are known to be present, so the order of these
    // tests matters. Period 3 of 2 is refused.
    if (!white || !black || !toMove || !run || !mode || !period || !periods || *period > *periods || !timeControl)
        return std::nullopt;
    state.sides = {*white, *black};
    state.toMove = *toMove;
    if (*run == "stopped")
        state.run = dmControlState::Stopped;
    else if (*run == "paused")
        state.run = dmControlState::Paused;
    else if (*run == "running")
        state.run = dmControlState::Running;
    else
        return std::nullopt;
    state.mode = *mode;
    state.period = *period;
    state.periodCount = *periods;
    state.timeControl = *timeControl;

    const auto flag = message->find("flag");
    if (flag == message->end() || !flag->is_object())
        return std::nullopt;
    const auto fallen = flag->find("fallen");
    if (fallen == flag->end() || !fallen->is_array() || fallen->size() > 2)
        return std::nullopt;
    for (const auto& name : *fallen)
    {
        const auto side = SideNamed(name);
        // A side may be listed once: ["white", "white"] passes the size test but is refused here.
        if (!side || std::find(state.fallen.begin(), state.fallen.end(), *side) != state.fallen.end())
            return std::nullopt;
        state.fallen.push_back(*side);
    }
    const auto first = flag->find("first");
    // A missing "first" is treated like null, and either is accepted only while the fallen list is
    // empty.
    if (first != flag->end() && !first->is_null())
    {
        state.fellFirst = SideNamed(*first);
        // The first to fall is one of those that fell.
        if (!state.fellFirst ||
            std::find(state.fallen.begin(), state.fallen.end(), *state.fellFirst) == state.fallen.end())
            return std::nullopt;
    }
    else if (!state.fallen.empty())
        return std::nullopt;
    return state;
}

// Unlike a state's mode, the kind must be one from the table, since it becomes an enum value. The
// time taken may not be negative, though the times left may.
std::optional<dmBoardEvent> dmReadEvent(std::string_view payload)
{
    const auto message = ReadObject(payload);
    if (!message)
        return std::nullopt;
    dmBoardEvent event;
    if (!ReadHeader(*message, event.sequence, event.timeStampMs))
        return std::nullopt;
    const auto kindName = Text(*message, "kind", 16, ModeCharacter);
    const auto side = message->contains("side") ? SideNamed((*message)["side"]) : std::nullopt;
    const auto move = WholeInt(*message, "move", 1, dmMaxMoveNumber);
    const auto took = Whole(*message, "tookMs", 0, dmMaxWireClockMs);
    const auto white = Whole(*message, "whiteMs", -dmMaxWireClockMs, dmMaxWireClockMs);
    const auto black = Whole(*message, "blackMs", -dmMaxWireClockMs, dmMaxWireClockMs);
    const auto period = WholeInt(*message, "period", 1, dmMaxPeriod);
    if (!kindName || !side || !move || !took || !white || !black || !period)
        return std::nullopt;
    const auto kind = std::find_if(eventKinds.begin(), eventKinds.end(),
                                   [&](const auto& row) { return *kindName == row.second; });
    if (kind == eventKinds.end())
        return std::nullopt;
    event.kind = kind->first;
    event.side = *side;
    event.moveNumber = *move;
    event.tookMs = *took;
    event.leftMs = {*white, *black};
    event.period = *period;
    return event;
}

bool dmIsEventName(std::string_view name)
{
    // Length is in bytes, and the spelled-out ranges leave out accented letters whatever the
    // locale.
    return !name.empty() && name.size() <= dmMaxEventNameBytes &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
           });
}

bool dmIsBoard(int board)
{
    return board >= 1 && board <= dmMaxBoard;
}

namespace
{
constexpr std::string_view topicRoot = "duomark/v1/";
constexpr std::array<std::pair<dmTopicKind, std::string_view>, 3> topicKinds = {{
    {dmTopicKind::State, "state"},
    {dmTopicKind::Event, "event"},
    {dmTopicKind::Status, "status"},
}};
} // namespace

// Event "open", board 12 and kind State give "duomark/v1/open/12/state", which dmReadTopic splits
// back into the same values.
std::string dmTopicOf(std::string_view event, int board, dmTopicKind kind)
{
    std::string topic(topicRoot);
    topic += event;
    topic += '/';
    topic += std::to_string(board);
    topic += '/';
    for (const auto& [rowKind, name] : topicKinds)
        if (rowKind == kind)
            topic += name;
    return topic;
}

std::string dmEventSubscription(std::string_view event)
{
    // Each plus sign matches exactly one topic level, here the board and the kind.
    return std::string(topicRoot) + std::string(event) + "/+/+";
}

std::optional<dmTopic> dmReadTopic(std::string_view topic)
{
    if (!topic.starts_with(topicRoot))
        return std::nullopt;
    topic.remove_prefix(topicRoot.size());
    const auto eventEnd = topic.find('/');
    if (eventEnd == std::string_view::npos)
        return std::nullopt;
    const auto event = topic.substr(0, eventEnd);
    topic.remove_prefix(eventEnd + 1);
    const auto boardEnd = topic.find('/');
    if (boardEnd == std::string_view::npos)
        return std::nullopt;
    const auto boardText = topic.substr(0, boardEnd);
    // The kind is all that remains, so a further level such as "state/x" matches no name and is
    // refused.
    const auto kindText = topic.substr(boardEnd + 1);
    // Four digits are enough for dmMaxBoard and must grow with it. Refusing a leading zero gives
    // each board one spelling, so "7" is read but "07" is not.
    if (!dmIsEventName(event) || boardText.empty() || boardText.size() > 4 || boardText.front() == '0')
        return std::nullopt;
    int board = 0;
    const auto [end, error] = std::from_chars(boardText.data(), boardText.data() + boardText.size(), board);
    // "12a" stops before the end and is refused; "-5" parses as a number but fails dmIsBoard.
    if (error != std::errc{} || end != boardText.data() + boardText.size() || !dmIsBoard(board))
        return std::nullopt;
    for (const auto& [kind, name] : topicKinds)
        if (kindText == name)
            return dmTopic{std::string(event), board, kind};
    return std::nullopt;
}
