/*
 * Checks the presets, their names and what an edit of the settings does to the game in play. One
 * table of expected presets drives most loops, read either against the built-in records or against
 * Edited(), where a record's duration tells which one it is. A dmPresetChoice and a period number
 * pick a record, and PeriodsOf turns a choice into the chain of periods a game plays. dmEditOf
 * classifies the change between two settings, and dmGameAfterEdit gives the game that follows from
 * it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "settings/settingsstore.h"
#include "storecheck.h"

namespace
{
// One expected record: choice and period find it, the other fields are what it must hold.
// startTime is in milliseconds and stands for both sides.
struct Preset
{
    dmPresetChoice choice;
    int period;
    const char* name;
    dmMode mode;
    int duration, startTime, movesRequired;
    int overtimeCount = 0;
};

// The mode has no effect here: two tournament choices are equal and play the same records whatever
// mode they carry.
constexpr dmPresetChoice tournament{true, dmMode::Standard};

// The order matters, since Edited() numbers the records by their place: row 1 gets 111, row 6
// (UserGong) 666 and row 12 (Tournament3) 1332, the values the chain test expects. A row put in
// the middle would shift those after it.
const Preset presets[] = {
    {{false, dmMode::Standard}, 1, "UserStandard", dmMode::Standard, 0, 3600000, 32768},
    {{false, dmMode::AddAfter}, 1, "UserIncrement", dmMode::AddAfter, 10000, 300000, 32768},
    {{false, dmMode::AddBefore}, 1, "UserIncrementBefore", dmMode::AddBefore, 10000, 300000, 32768},
    {{false, dmMode::Bronstein}, 1, "UserBronstein", dmMode::Bronstein, 10000, 300000, 32768},
    {{false, dmMode::Hourglass}, 1, "UserHourglass", dmMode::Hourglass, 0, 60000, 32768},
    {{false, dmMode::Gong}, 1, "UserGong", dmMode::Gong, 10000, 10000, 32768},
    {{false, dmMode::Delay}, 1, "UserDelay", dmMode::Delay, 5000, 300000, 32768},
    {{false, dmMode::Byoyomi}, 1, "UserByoyomi", dmMode::Byoyomi, 30000, 600000, 32768, 5},
    {{false, dmMode::Canadian}, 1, "UserCanadian", dmMode::Canadian, 300000, 600000, 32768, 20},
    {tournament, 1, "Tournament1", dmMode::AddAfter, 10000, 7200000, 40},
    {tournament, 2, "Tournament2", dmMode::AddAfter, 10000, 3600000, 20},
    {tournament, 3, "Tournament3", dmMode::AddAfter, 10000, 1800000, 32768},
};

// Every record of the presets made different from the built-in one and from each other.
dmPresets Edited()
{
    dmPresets edited;
    int n = 0;
    for (const Preset& p : presets)
        edited.Record(p.choice, p.period).duration = ++n * 111;
    // Two differs from the built-in three, so a test can tell whether the count was kept. The
    // third record still holds its 1332: the count bounds the chain, not the records.
    edited.SetPeriodCount(2);
    return edited;
}

TEST(Presets, BuiltInValuesAndAFreshGame)
{
    dmPresets own;
    for (const Preset& p : presets)
    {
        // This refers into own, so the values have to be compared before the edit further down
        // writes to the same record.
        const dmSetting& record = own.Record(p.choice, p.period);
        EXPECT_EQ(record.mode, p.mode) << p.name;
        EXPECT_EQ(record.duration, p.duration) << p.name;
        EXPECT_EQ(record.startTime[dmSide::White].GetMilliseconds(), p.startTime) << p.name;
        EXPECT_EQ(record.startTime[dmSide::Black].GetMilliseconds(), p.startTime) << p.name;
        EXPECT_EQ(record.movesRequired, p.movesRequired) << p.name;
        EXPECT_EQ(record.overtimeCount, p.overtimeCount) << p.name;
        // Edited presets are a copy: the built-in set stays as it was.
        own.Record(p.choice, p.period).duration = 1;
        own.Record(p.choice, p.period).startTime[dmSide::White] = dmTime(2);
        EXPECT_EQ(dmPresets::BuiltIn().Record(p.choice, p.period), dmPresets().Record(p.choice, p.period))
            << p.name;
    }
    EXPECT_EQ(dmPresets().GetPeriodCount(), 3);

    const dmSettings fresh;
    EXPECT_EQ(fresh.choice, (dmPresetChoice{false, dmMode::AddAfter}));
    // A fresh game's clocks are not those of the chosen preset: UserIncrement starts at 300000 ms,
    // the saved game stands at 60000.
    EXPECT_EQ(fresh.game.time[dmSide::White].GetMilliseconds(), 60000);
    EXPECT_EQ(fresh.game.time[dmSide::Black].GetMilliseconds(), 60000);
    EXPECT_EQ(fresh.game.moveNumber[dmSide::White], 1);
    EXPECT_EQ(fresh.game.moveNumber[dmSide::Black], 1);
    EXPECT_EQ(fresh.game.toMove, dmSide::White);
    EXPECT_EQ(fresh.game.state, dmControlState::Stopped);
    EXPECT_EQ(fresh.game.whitePosition, dmPosition::Left);
    EXPECT_EQ(fresh.game.period, 1);
    // StoreProblem sets up a game from these settings and presses the key of the side to move, so
    // the fresh values must also work together.
    EXPECT_EQ(StoreProblem(fresh), "");
}

TEST(Presets, EachPresetPlaysItsOwnRecordsInOrder)
{
    const dmPresets edited = Edited();
    struct Chain
    {
        dmPresetChoice choice;
        int periodCount;
        std::vector<int> durations; // of the periods played, which name the records: 111 * position in `presets`
    };
    const Chain chains[] = {
        {{false, dmMode::Standard}, 3, {111}},  {{false, dmMode::AddAfter}, 2, {222}},
        {{false, dmMode::AddBefore}, 3, {333}}, {{false, dmMode::Bronstein}, 3, {444}},
        {{false, dmMode::Hourglass}, 3, {555}}, {{false, dmMode::Gong}, 2, {666}},
        {{false, dmMode::Delay}, 3, {777}},     {{false, dmMode::Byoyomi}, 3, {888}},
        {{false, dmMode::Canadian}, 3, {999}},  {tournament, 3, {1110, 1221, 1332}},
        {tournament, 2, {1110, 1221}},
        {{true, dmMode::Gong}, 2, {1110, 1221}}, // a tournament's mode is no part of it
    };
    for (const Chain& c : chains)
    {
        dmPresets p = edited;
        p.SetPeriodCount(c.periodCount);
        std::vector<int> durations;
        for (const dmSetting& period : p.PeriodsOf(c.choice))
            durations.push_back(period.duration);
        EXPECT_EQ(durations, c.durations) << c.choice.tournament << "/" << static_cast<int>(c.choice.mode);
        EXPECT_EQ(p.CountOf(c.choice), static_cast<int>(c.durations.size()));
    }

    // Period numbers outside the chain name its nearest end; a single-period preset has one record.
    struct Number
    {
        int number, duration;
    };
    // The count in edited is two, yet number 3 gives 1332: numbers are held to the three records
    // whatever the count. So INT_MIN and 0 give the first record, 4 and INT_MAX the third.
    for (const Number n : {Number{INT_MIN, 1110}, Number{0, 1110}, Number{1, 1110}, Number{2, 1221}, Number{3, 1332},
                           Number{4, 1332}, Number{INT_MAX, 1332}})
    {
        EXPECT_EQ(edited.Period(n.number).duration, n.duration) << n.number;
        EXPECT_EQ(edited.Record(tournament, n.number).duration, n.duration) << n.number;
        EXPECT_EQ(edited.Record({false, dmMode::Hourglass}, n.number).duration, 555) << n.number;
    }
}

TEST(Presets, PeriodCountIsTwoOrThreeAndAThirdPeriodShortensTheSecond)
{
    struct Change
    {
        int from, to, count, secondMoves;
    };
    // What counts is the number of periods that results, not the one asked for. From 2, asking for
    // 7 is a change to 3 and cuts the 25 moves to 20; from 3, INT_MAX changes nothing and the 25
    // stay.
    const Change changes[] = {
        {3, 2, 2, 25}, {3, 3, 3, 25}, {2, 2, 2, 25},
        {2, 3, 3, 20}, // the second period now ends after 20 moves, so that the third can start
        {2, 7, 3, 20}, {3, 1, 2, 25}, {3, INT_MIN, 2, 25}, {3, INT_MAX, 3, 25},
    };
    for (const Change& c : changes)
    {
        dmPresets p;
        p.SetPeriodCount(c.from);
        // Written after the first call, so that whatever becomes of the 25 is the second call's
        // doing.
        p.Period(2).movesRequired = 25;
        p.SetPeriodCount(c.to);
        EXPECT_EQ(p.GetPeriodCount(), c.count) << c.from << " to " << c.to;
        EXPECT_EQ(p.CountOf(tournament), c.count) << c.from << " to " << c.to;
        EXPECT_EQ(p.Period(2).movesRequired, c.secondMoves) << c.from << " to " << c.to;
        EXPECT_EQ(p.CountOf({false, dmMode::Gong}), 1);
    }
}

TEST(Presets, RestoringOneRecordFromTheBuiltInSetLeavesEverythingElse)
{
    const dmPresets edited = Edited();
    for (const Preset& p : presets)
    {
        dmPresets restored = edited;
        // Record gives a reference, so the assignment replaces one whole record and leaves the
        // period count, which is held apart from the records, at 2.
        restored.Record(p.choice, p.period) = dmPresets::BuiltIn().Record(p.choice, p.period);
        EXPECT_EQ(restored.Record(p.choice, p.period).duration, p.duration) << p.name;
        EXPECT_EQ(restored.Record(p.choice, p.period).movesRequired, p.movesRequired) << p.name;
        EXPECT_EQ(restored.GetPeriodCount(), 2) << p.name;
        for (const Preset& other : presets)
        {
            if (&other == &p)
                continue;
            EXPECT_EQ(restored.Record(other.choice, other.period), edited.Record(other.choice, other.period))
                << p.name << " changed " << other.name;
        }
    }
}

TEST(Settings, PresetNames)
{
    for (const Preset& p : presets)
    {
        dmSettings settings;
        settings.choice = p.choice;
        // For the tournament the saved period chooses the name: 2 gives Tournament2, whereas the
        // entry in groupNames is UserTournament2.
        settings.game.period = p.period;
        EXPECT_EQ(dmSettingsStore::PresetName(settings), p.name);
    }
    // A single-period preset's name is its group's, whatever its record holds and whatever the
    // saved period says.
    for (const dmModeInfo& info : dmModes())
    {
        dmSettings settings;
        settings.choice = {false, info.mode};
        // The record gets a foreign mode and the game a period the preset lacks; the name must
        // still follow from choice.mode.
        settings.presets.Single(info.mode).mode = dmMode::Hourglass;
        settings.game.period = 2;
        EXPECT_EQ(dmSettingsStore::PresetName(settings), dmSettingsStore::groupNames[dmModeRow(info.mode)]);
    }

    // Presets in play are the same when they play the same records.
    struct Same
    {
        dmPresetChoice a, b;
        bool same;
    };
    // A single preset is told by its mode, a tournament is not; and sharing a mode does not make a
    // tournament equal to a single preset.
    for (const Same& s : {Same{{false, dmMode::Gong}, {false, dmMode::Gong}, true},
                          Same{{false, dmMode::Gong}, {false, dmMode::Hourglass}, false},
                          Same{{true, dmMode::Standard}, {true, dmMode::Gong}, true},
                          Same{{true, dmMode::Gong}, {false, dmMode::Gong}, false}})
        EXPECT_EQ(s.a == s.b, s.same) << static_cast<int>(s.a.mode) << " " << static_cast<int>(s.b.mode);
}

// The preset groups are built from the mode table; the files already written name them so, in
// this order.
TEST(Settings, GroupNamesAreTheFilesOwn)
{
    // dmModeRow serves as an index into this list, so the single-period groups have to come first,
    // in the order of the mode table, with the tournament's three after them.
    const std::vector<std::string> names(dmSettingsStore::groupNames.begin(), dmSettingsStore::groupNames.end());
    EXPECT_EQ(names, (std::vector<std::string>{"UserStandard", "UserIncrement", "UserIncrementBefore", "UserBronstein",
                                               "UserHourglass", "UserGong", "UserDelay", "UserByoyomi", "UserCanadian", "UserTournament1",
                                               "UserTournament2", "UserTournament3"}));
}

// What the settings dialog's edits make of the game in play, decided once for the controller: a
// tournament game in its second control, paused, edited in each way the dialog can.
TEST(Settings, WhatAnEditMakesOfTheGame)
{
    // Clocks, move numbers, side to move, state and period are all away from their starting
    // values, so a case reaches the start of the game just when its edit puts it there.
    dmSettings before;
    before.choice = tournament;
    before.game.period = 2;
    before.game.time = {dmTime(1234500), dmTime(2345600)};
    before.game.moveNumber = {45, 44};
    before.game.toMove = dmSide::Black;
    before.game.state = dmControlState::Paused;
    before.game.whitePosition = dmPosition::Right;

    using Edit = void (*)(dmSettings&);
    struct Case
    {
        const char* what;
        Edit edit;
        dmSettingsEdit made;
    };
    // The outcomes have a rank. Another preset or number of periods is a new game, even with the
    // clocks put back to the start. Failing that, a game that now equals the start is a restart,
    // which includes being stopped: the same clocks while paused are a correction, as are other
    // changed clocks or move numbers. Editing records or turning the board leaves the game alone.
    const Case cases[] = {
        {"nothing", [](dmSettings&) {}, dmSettingsEdit::none},
        {"another control's record", [](dmSettings& s) { s.presets.Period(3).duration = 3000; }, dmSettingsEdit::none},
        {"a single preset's record", [](dmSettings& s) { s.presets.Single(dmMode::Gong).duration = 3000; },
         dmSettingsEdit::none},
        {"the board turned", [](dmSettings& s) { s.game.whitePosition = dmPosition::Left; }, dmSettingsEdit::none},
        {"a clock set", [](dmSettings& s) { s.game.time[dmSide::White] = dmTime(1000); }, dmSettingsEdit::correction},
        {"a move number set", [](dmSettings& s) { s.game.moveNumber[dmSide::Black] = 40; }, dmSettingsEdit::correction},
        {"back at the start",
         [](dmSettings& s) { s.game = dmStartOfGame(s.presets.Record(s.choice, 1), s.game.whitePosition); },
         dmSettingsEdit::restart},
        {"the start's clocks, paused",
         [](dmSettings& s) {
             s.game = dmStartOfGame(s.presets.Record(s.choice, 1), s.game.whitePosition);
             s.game.state = dmControlState::Paused;
         },
         dmSettingsEdit::correction},
        {"a single preset", [](dmSettings& s) { s.choice = {false, dmMode::Gong}; }, dmSettingsEdit::newGame},
        {"two controls", [](dmSettings& s) { s.presets.SetPeriodCount(2); }, dmSettingsEdit::newGame},
        {"two controls, clocks untouched otherwise",
         [](dmSettings& s) {
             s.presets.SetPeriodCount(2);
             s.game = dmStartOfGame(s.presets.Record(s.choice, 1), s.game.whitePosition);
         },
         dmSettingsEdit::newGame},
    };
    for (const Case& c : cases)
    {
        dmSettings after = before;
        c.edit(after);
        EXPECT_EQ(dmEditOf(before, after), c.made) << c.what;
    }

    // Between single presets only the preset in play counts, not what its record holds.
    dmSettings gong;
    gong.choice = {false, dmMode::Gong};
    dmSettings edited = gong;
    // The saved clocks in edited.game stay as they were, although the record would now start a
    // game at 20000 ms.
    edited.presets.Single(dmMode::Gong).startTime = {dmTime(20000), dmTime(20000)};
    EXPECT_EQ(dmEditOf(gong, edited), dmSettingsEdit::none);
    edited.choice = {false, dmMode::Hourglass};
    EXPECT_EQ(dmEditOf(gong, edited), dmSettingsEdit::newGame);

    // A game held at its flag: a correction lets it play on with its flags known, a restart
    // forgets them.
    dmSettings held = before;
    held.game.flags.first = dmSide::Black;
    held.game.flags.fallen[dmSide::Black] = true;
    held.game.frozen = true;
    dmSettings corrected = held;
    corrected.game.time[dmSide::Black] = dmTime(30000);
    EXPECT_FALSE(dmGameAfterEdit(held, corrected).frozen);
    EXPECT_EQ(dmGameAfterEdit(held, corrected).flags, held.game.flags);
    // With no edit the hold stays, so settings handed back unchanged do not set a fallen game
    // going again.
    EXPECT_TRUE(dmGameAfterEdit(held, held).frozen);
    dmSettings restarted = held;
    // The fields are set one by one, so restarted still carries the flags and the frozen mark of
    // held. dmEditOf has to see a restart all the same, and dmGameAfterEdit is what clears them.
    restarted.game.time = dmStartOfGame(held.presets.Record(held.choice, 1), held.game.whitePosition).time;
    restarted.game.moveNumber = {1, 1};
    restarted.game.toMove = dmSide::White;
    restarted.game.period = 1;
    restarted.game.state = dmControlState::Stopped;
    // Asserted first because the next check holds for a restart, while a correction would keep the
    // flags.
    ASSERT_EQ(dmEditOf(held, restarted), dmSettingsEdit::restart);
    EXPECT_FALSE(dmGameAfterEdit(held, restarted).flags.Any());
    EXPECT_FALSE(dmGameAfterEdit(held, restarted).frozen);

    EXPECT_FALSE(dmAtStartOfGame(before));
    dmSettings start = before;
    start.game = dmStartOfGame(start.presets.Record(start.choice, 1), dmPosition::Right);
    EXPECT_TRUE(dmAtStartOfGame(start));
    // One field is enough to leave the start: the clocks and move numbers still match, but White
    // has to be the side to move.
    start.game.toMove = dmSide::Black;
    EXPECT_FALSE(dmAtStartOfGame(start));
}
} // namespace
