#include "settings/pgnclocks.h"

#include <algorithm>

#include "engine/pgntimecontrol.h"

namespace
{
// The export format's longest line.
constexpr size_t lineWidth = 79;

std::string Escaped(std::string_view value)
{
    std::string escaped;
    for (char c : value)
    {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A comment without the clock commands it held before (ours replace them), its blanks trimmed,
// and without a closing brace (a comment after a semicolon may hold one).
std::string WithoutClocks(std::string comment)
{
    for (const char* command : {"[%clk", "[%emt"})
    {
        size_t at;
        while ((at = comment.find(command)) != std::string::npos)
        {
            const size_t close = comment.find(']', at);
            comment.erase(at, close == std::string::npos ? std::string::npos : close - at + 1);
            if (at > 0 && at < comment.size() && comment[at - 1] == ' ' && comment[at] == ' ')
                comment.erase(at, 1);
        }
    }
    std::erase(comment, '}');
    // Nor may a line of it begin with a bracket, as a tag's line does (the removal can make one).
    for (size_t at = 0; (at = comment.find("\n[", at)) != std::string::npos; at += 2)
        comment.insert(at + 1, 1, ' ');
    const size_t first = comment.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return comment.substr(first, comment.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Joined(const std::vector<std::string>& comments, std::string text)
{
    for (const std::string& comment : comments)
    {
        const std::string kept = WithoutClocks(comment);
        if (kept.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += kept;
    }
    return text;
}

// The move text's words, laid out in lines no longer than the export format's (a longer word,
// such as a long comment, stands on a line of its own).
class Lines
{
public:
    void Add(const std::string& word)
    {
        if (!line.empty() && line.size() + 1 + word.size() > lineWidth)
        {
            text += line + '\n';
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
    }
    std::string Text() const { return text + line; }

private:
    std::string text;
    std::string line;
};

std::string Result(const dmPgnGame& game)
{
    if (!game.result.empty())
        return game.result;
    const std::string tag = game.Tag("Result");
    return tag == "1-0" || tag == "0-1" || tag == "1/2-1/2" ? tag : "*";
}

std::string Tags(const dmPgnGame& game, const std::vector<dmSetting>& periods, bool tenths)
{
    std::vector<dmPgnTag> tags = game.tags;
    auto set = [&tags](const char* name, std::string value) {
        auto tag = std::find_if(tags.begin(), tags.end(), [name](const dmPgnTag& t) { return t.name == name; });
        if (tag != tags.end())
            tag->value = std::move(value);
        else
            tags.push_back({name, std::move(value)});
    };
    set("TimeControl", dmPgnTimeControl(periods));
    if (!periods.empty())
    {
        // A gong's clocks start each period at its time for a move, whatever the start times say.
        const dmSetting& first = periods.front();
        auto start = [&first](dmSide side) {
            return first.mode == dmMode::Gong ? first.duration : first.startTime[side].GetMilliseconds();
        };
        set("WhiteClock", dmPgnClockTime(start(dmSide::White), tenths));
        set("BlackClock", dmPgnClockTime(start(dmSide::Black), tenths));
    }
    std::string text;
    for (const dmPgnTag& tag : tags)
        text += "[" + tag.name + " \"" + Escaped(tag.value) + "\"]\n";
    return text;
}
} // namespace

std::string dmPgnClockTime(int ms, bool tenths)
{
    const long long clamped = std::max(ms, 0);
    const long long seconds = clamped / 1000;
    char text[32];
    if (tenths)
        snprintf(text, sizeof text, "%lld:%02lld:%02lld.%lld", seconds / 3600, seconds / 60 % 60, seconds % 60,
                 clamped / 100 % 10);
    else
        snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string dmPgnWithClocks(std::string_view text, const dmPgnGame& game, const dmGameLog& log,
                            const std::vector<dmSetting>& periods, const dmPgnClockOptions& options)
{
    // Each press with the mover's clock as the face showed it after the press: with the time of a
    // control that the move began, which the log gives in the entry after the move.
    struct Press
    {
        const dmLogEntry* move;
        int clockMs;
    };
    // A move taken back by an Undo is no press of the game.
    std::vector<Press> presses;
    for (const size_t index : log.MovesKept())
    {
        const dmLogEntry& move = log.entries[index];
        presses.push_back({&move, move.leftMs[move.side]});
        if (index + 1 < log.entries.size() && log.entries[index + 1].kind == dmLogKind::Period)
            presses.back().clockMs = log.entries[index + 1].leftMs[move.side];
    }

    Lines moveText;
    const std::string leading = Joined(game.leadingComments, {});
    if (!leading.empty())
        moveText.Add("{ " + leading + " }");
    bool black = game.BlackMovesFirst();
    int number = game.FirstMoveNumber();
    for (size_t i = 0; i < game.moves.size(); ++i)
    {
        const dmPgnMove& move = game.moves[i];
        // Every move is followed by its comment, so Black's moves take their number too.
        moveText.Add(std::to_string(number) + (black ? "... " : ". ") + move.san);
        for (const std::string& nag : move.nags)
            moveText.Add(nag);
        std::string clocks;
        if (i < presses.size())
        {
            const Press& press = presses[i];
            clocks = "[%clk " + dmPgnClockTime(press.clockMs, options.tenths) + "]";
            if (options.moveTimes)
                clocks += " [%emt " + dmPgnClockTime(press.move->tookMs, options.tenths) + "]";
        }
        const std::string comment = Joined(move.comments, clocks);
        if (!comment.empty())
            moveText.Add("{ " + comment + " }");
        for (const std::string& variation : move.variations)
            moveText.Add(variation);
        if (black)
            ++number;
        black = !black;
    }
    moveText.Add(Result(game));

    std::string written(text.substr(0, game.begin));
    if (!written.empty() && written.back() != '\n')
        written += "\n\n"; // a game that began on the line where the one before it ended
    written += Tags(game, periods, options.tenths) + "\n" + moveText.Text();
    const std::string_view after = text.substr(std::min(game.end, text.size()));
    // What followed the game stays apart from it and reads as before: a next game's tags after a
    // blank line, anything else after a blank (on a line of its own, a '%' would begin an escape).
    if (after.empty() || after.front() == '[')
        written += after.empty() ? "\n" : "\n\n";
    else if (after.front() != '\n' && after.front() != '\r')
        written += ' ';
    written += after;
    return written;
}
