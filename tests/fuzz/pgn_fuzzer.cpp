// Arbitrary bytes as a PGN file: reading them must never fail, and every game read must lie in the
// text, in order. A readable game written anew with clock times must read back as the same moves,
// each with its clock, and leave the other games of the file where they were.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/pgnclocks.h"
#include "settings/pgnreader.h"

namespace
{
void Fail(const char* problem)
{
    fprintf(stderr, "%s\n", problem);
    abort();
}

dmGameLog LogOf(size_t moves, const uint8_t* data, size_t size)
{
    dmGameLog log;
    for (size_t i = 0; i < moves; ++i)
    {
        dmLogEntry entry;
        entry.side = i % 2 == 0 ? dmSide::White : dmSide::Black;
        const int byte = size > 0 ? data[i % size] : 0;
        entry.tookMs = byte * 997;
        entry.leftMs[dmSide::White] = (byte - 20) * 123457;
        entry.leftMs[dmSide::Black] = byte * 7919;
        log.entries.push_back(entry);
    }
    return log;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<dmPgnGame> games = dmReadPgn(text);
    size_t previousEnd = 0;
    for (const dmPgnGame& game : games)
    {
        if (game.begin < previousEnd || game.end < game.begin || game.end > size)
            Fail("a game outside the text or out of order");
        previousEnd = game.end;
    }

    // The first readable game (the writing is the same for every game).
    for (size_t index = 0; index < games.size(); ++index)
    {
        const dmPgnGame& game = games[index];
        if (!game.unreadable.empty())
            continue;
        dmSetting period;
        period.mode = dmModeFromCode(size > 0 ? data[0] % 8 : 0);
        period.duration = size > 1 ? data[1] * 1000 : 0;
        const dmPgnClockOptions options{.tenths = size > 2 && (data[2] & 1) != 0,
                                        .moveTimes = size > 2 && (data[2] & 2) != 0};
        const std::string written =
            dmPgnWithClocks(text, game, LogOf(game.moves.size(), data, size), {period}, options);
        if (written.compare(0, game.begin, text.substr(0, game.begin)) != 0)
            Fail("the text before the game changed");
        const std::vector<dmPgnGame> again = dmReadPgn(written);
        if (again.size() != games.size())
            Fail("the copy holds another number of games");
        const dmPgnGame& back = again[index];
        if (!back.unreadable.empty() || back.moves.size() != game.moves.size())
            Fail("the game written does not read back whole");
        for (size_t i = 0; i < game.moves.size(); ++i)
        {
            const dmPgnMove& move = back.moves[i];
            if (move.san != game.moves[i].san || move.comments.size() != 1 ||
                move.comments[0].compare(0, 6, " [%clk") != 0 || move.nags != game.moves[i].nags ||
                move.variations != game.moves[i].variations)
                Fail("a move written does not read back with its clock");
        }
        if (written.substr(written.size() - (size - game.end)) != text.substr(game.end))
            Fail("the text after the game changed");
        break;
    }
    return 0;
}
