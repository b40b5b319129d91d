/*
 * Runs the PGN reader on texts spelled out in the tests, then hands games it found to the clock
 * writer along with a hand-made log. dmReadPgn gives one dmPgnGame per game, with its tags, its
 * moves, what stands after each move and where the game ends in the text. dmPgnWithClocks takes
 * the same text, one of those games, the log and the periods played, and returns the whole text
 * with just that game written anew.
 */
#include <gtest/gtest.h>

#include "settings/pgnclocks.h"
#include "settings/pgnreader.h"

namespace
{
std::string Sans(const dmPgnGame& game)
{
    std::string sans;
    for (const dmPgnMove& move : game.moves)
        sans += (sans.empty() ? "" : " ") + move.san;
    return sans;
}

TEST(PgnReader, FindsEachGamesMainLine)
{
    struct Case
    {
        const char* text;
        std::vector<const char*> mainLines; // one per game
        // Compared for the last game alone; a row that leaves it out expects no word to have
        // stopped the reading there.
        const char* unreadable = "";        // of the last game
    };
    const Case cases[] = {
        {"[Event \"a\"]\n\n1. e4 e5 2. Nf3 1-0\n\n[Event \"b\"]\n\n1. d4 0-1\n", {"e4 e5 Nf3", "d4"}},
        // No result: the next game's tags end the game; nor any tags.
        {"1. e4 e5\n[Event \"b\"]\n1. c4 *", {"e4 e5", "c4"}},
        // Variations (nested, with parentheses in comments), comments of both kinds, NAGs, suffixes,
        // escape lines, move numbers of all forms, castling with zeros, a byte order mark.
        {"\xEF\xBB\xBF[Event \"x\"]\n%private line ( {\n1.e4 {a (b} e5 (1...c5 (1...e6) {)} 2.c3) $1 2. Nf3!? ; c ( x\n"
         "2...Nc6 3.Bb5 a6 4.Ba4 Nf6 5.0-0 Be7 6.Re1 b5 7.Bb3 d6 8.c3 0-0 9.h3 exd5?? 10.exd8=Q+ Kxd8 11.Nbd2#  1/2-1/2",
         {"e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O h3 exd5 exd8=Q+ Kxd8 Nbd2#"}},
        // A variation or a comment left open ends before the next game's tags; that game is read.
        {"1. e4 (1. d4 d5\n[Event \"b\"]\n1. c4 *", {"e4", "c4"}},
        {"1. e4 { open\n[Event \"b\"]\n1. c4 *", {"e4", "c4"}},
        // A malformed tag is passed over; the game stops before a word that is no move.
        {"[Event \"unclosed\n[Site \"s\"]\n1. e4 e5 2. Nf3 hello 3. Bc4 *", {"e4 e5 Nf3"}, "hello"},
        {"1. e4 e5 2. Ke9 *", {"e4 e5"}, "Ke9"},
        {"1. e4 <e5> *", {"e4"}, "<e5>"},
        {"1. e4 \x01\x02 *", {"e4"}, "\x01\x02"},
        {"", {}},
        {"  \n%only an escape\n", {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<dmPgnGame> games = dmReadPgn(c.text);
        // The loop below indexes mainLines by game, so a wrong number of games has to end the test
        // here.
        ASSERT_EQ(games.size(), c.mainLines.size()) << c.text;
        for (size_t i = 0; i < games.size(); ++i)
            EXPECT_EQ(Sans(games[i]), c.mainLines[i]) << c.text;
        if (!games.empty())
        {
            EXPECT_EQ(games.back().unreadable, c.unreadable) << c.text;
        }
    }
}

TEST(PgnReader, KeepsWhatStandsAfterEachMove)
{
    // The first variation holds a ) inside a comment and a nested variation; the last breaks off
    // inside a comment, leaving two levels open at the end of the text.
    const std::string text = "[White \"A \\\"Q\\\" \\\\ B\"]\n{start}\n1. e4 $1 {a} (1. d4 {x)y} (1. c4)) e5!? ; b\n"
                             "2. Nf3 (2. f4 {open\n";
    const std::vector<dmPgnGame> games = dmReadPgn(text);
    ASSERT_EQ(games.size(), 1u);
    const dmPgnGame& g = games[0];
    EXPECT_EQ(g.Tag("White"), "A \"Q\" \\ B");
    EXPECT_EQ(g.leadingComments, std::vector<std::string>{"start"});
    ASSERT_EQ(g.moves.size(), 3u);
    EXPECT_EQ(g.moves[0].nags, std::vector<std::string>{"$1"});
    EXPECT_EQ(g.moves[0].comments, std::vector<std::string>{"a"});
    EXPECT_EQ(g.moves[0].variations, std::vector<std::string>{"(1. d4 {x)y} (1. c4))"});
    // The suffix !? is taken off the move and kept as the NAG $5.
    EXPECT_EQ(g.moves[1].nags, std::vector<std::string>{"$5"});
    EXPECT_EQ(g.moves[1].comments, std::vector<std::string>{" b"});
    // Closed where the text left it open.
    EXPECT_EQ(g.moves[2].variations, std::vector<std::string>{"(2. f4 {open\n})"});
    EXPECT_EQ(g.result, "");
    EXPECT_EQ(g.end, text.size());
}

dmLogEntry Move(dmSide side, int took, int white, int black)
{
    dmLogEntry e;
    e.side = side;
    e.tookMs = took;
    e.leftMs[dmSide::White] = white;
    e.leftMs[dmSide::Black] = black;
    return e;
}

// Three moves in five entries: White 300000 - 2350 = 297650, Black 300000 - 61090 = 238910, then
// the period entry lifts Black to 3838910. The writer has to pass over the pause, yet show Black's
// clock from the period entry.
dmGameLog ThreeMoves()
{
    dmGameLog log;
    dmLogEntry pause = Move(dmSide::Black, 500, 297650, 299500);
    pause.kind = dmLogKind::Pause;
    dmLogEntry period = Move(dmSide::White, 0, 297650, 238910 + 3600000); // Black's move ended a control
    period.kind = dmLogKind::Period;
    log.entries = {Move(dmSide::White, 2350, 297650, 300000), pause, Move(dmSide::Black, 61090, 297650, 238910), period,
                   Move(dmSide::White, 100, 3599999, 238910)};
    return log;
}

std::vector<dmSetting> FiveMinutesPlusTwo()
{
    dmSetting s;
    s.mode = dmMode::AddAfter;
    s.duration = 2000;
    s.startTime[dmSide::White] = dmTime(300000);
    s.startTime[dmSide::Black] = dmTime(300000);
    return {s};
}

TEST(PgnClocks, WritesTheClocksAfterEachMoveAndLeavesTheOtherGamesAsTheyWere)
{
    const std::string before = "[Event \"first\"]\r\n\r\n1. d4 d5 *\r\n\r\n";
    const std::string after = "\n\n[Event \"third\"]\n1. c4 ; kept as it was\n*\n";
    const std::string text = before +
                             "[Event \"second\"]\n[TimeControl \"60\"]\n\n{before} 1. e4 {old [%clk 1:00:00] note} "
                             "(1. d4) e5 $2 2. Nf3 { [%clk 0:00:01] [%emt 0:00:02] } 1-0" +
                             after;
    const std::vector<dmPgnGame> games = dmReadPgn(text);
    ASSERT_EQ(games.size(), 3u);
    // Clocks are cut to whole seconds: 3838910 ms shows as 1:03:58, and 3599999 ms as 0:59:59, not
    // the full hour. Old [%clk] and [%emt] marks go while the words around them stay. 1... is
    // written because a comment and a variation now part e5 from e4.
    EXPECT_EQ(dmPgnWithClocks(text, games[1], ThreeMoves(), FiveMinutesPlusTwo(), {}),
              before +
                  "[Event \"second\"]\n[TimeControl \"300+2\"]\n[WhiteClock \"0:05:00\"]\n[BlackClock \"0:05:00\"]\n"
                  "\n{ before } 1. e4 { [%clk 0:04:57] old note } (1. d4) 1... e5 $2\n"
                  "{ [%clk 1:03:58] } 2. Nf3 { [%clk 0:59:59] } 1-0" +
                  after);
}

TEST(PgnClocks, TenthsMoveTimesAndAGameThatBlackBegins)
{
    const std::string text = "[FEN \"8/8/8/8/8/8/k7/K7 b - - 0 41\"]\n41... Kb3 Kb1 Kc3 *";
    const std::vector<dmPgnGame> games = dmReadPgn(text);
    ASSERT_EQ(games.size(), 1u);
    // Entries are matched to moves by order, not by colour: Kb3 is Black's move, but it takes the
    // first entry and so shows White's clock.
    dmGameLog log = ThreeMoves();
    log.entries[0].leftMs[dmSide::White] = -40; // a flag's overshoot shows as zero
    // Tenths are cut too: 2350 ms gives 2.3, and 61090 ms gives 1:01.0, without the pause's 500
    // ms. Numbering starts from the FEN's 41, so White's reply opens move 42.
    EXPECT_EQ(dmPgnWithClocks(text, games[0], log, FiveMinutesPlusTwo(), {.tenths = true, .moveTimes = true}),
              "[FEN \"8/8/8/8/8/8/k7/K7 b - - 0 41\"]\n[TimeControl \"300+2\"]\n[WhiteClock \"0:05:00.0\"]\n"
              "[BlackClock \"0:05:00.0\"]\n\n41... Kb3 { [%clk 0:00:00.0] [%emt 0:00:02.3] } 42. Kb1\n"
              "{ [%clk 1:03:58.9] [%emt 0:01:01.0] } 42... Kc3\n{ [%clk 0:59:59.9] [%emt 0:00:00.1] } *\n");
}
} // namespace
