#pragma once

#include <string>

#include "settings/settingsstore.h"

// Why the store could not start a game, or an empty string when it can: a current user record
// whose kind agrees with the store, period numbers the chain can reach, two-valued side and turn,
// and a chain that, walked the way the controller builds it, visits the expected records in order.
// Walking the chain changes the store's current record and numbers, so it works on a copy.
inline std::string StoreProblem(const dmSettingsStore& loaded)
{
    const dmSetting* singles[] = {loaded.userStandard, loaded.userIncrement, loaded.userIncrementBefore,
                                  loaded.userBronstein, loaded.userHourglass, loaded.userGong};
    const dmSetting* periods[] = {loaded.userTournament1, loaded.userTournament2, loaded.userTournament3};
    for (const dmSetting* record : singles)
        if (record->settingType != 1 || record->controlNum != 1 || record->numControls != 1)
            return "a single-period record is not one period of one";
    for (int i = 0; i < 3; ++i)
    {
        const dmSetting* record = periods[i];
        if (record->settingType != 0 || record->controlNum != i + 1)
            return "a tournament record does not carry its own period number";
        if (record->numControls != periods[0]->numControls || record->numControls < 2 || record->numControls > 3)
            return "the tournament records do not agree on 2 or 3 periods";
    }
    bool isUser = false;
    for (const dmSetting* record : singles)
        isUser = isUser || loaded.current == record;
    for (const dmSetting* record : periods)
        isUser = isUser || loaded.current == record;
    if (!isUser)
        return "current is not one of the user records";
    if (loaded.settingType != loaded.current->settingType || loaded.numControls != loaded.current->numControls)
        return "the store's kind or period count disagrees with its current record";
    if (loaded.controlNum < 1 || loaded.controlNum > loaded.numControls)
        return "the current period is not one the chain has";
    if (loaded.settingType == 0 && loaded.current != periods[loaded.controlNum - 1])
        return "a tournament game's current record is not the record of its period";
    if ((loaded.whosTurn != 0 && loaded.whosTurn != 1) || (loaded.whitesSide != 0 && loaded.whitesSide != 1))
        return "side to move or White's side is not 0 or 1";
    if (loaded.activityLevel < 0 || loaded.activityLevel > 2)
        return "the run state is not 0, 1 or 2";

    dmSettingsStore store;
    store.CopyFrom(loaded);
    dmSetting* const chain[] = {store.userTournament1, store.userTournament2, store.userTournament3};
    const bool single = store.settingType == 1;
    dmSetting* record = store.First();
    store.Select(record);
    const int length = store.numControls;
    int built = 0;
    for (; built < store.numControls; ++built)
    {
        if (built == 3)
            return "the chain grows past three periods";
        if (record != (single ? store.current : chain[built]))
            return "the chain visits the wrong record";
        store.Select(store.Next());
        record = store.current;
    }
    if (built != length)
        return "the chain's length changed while it was built";
    return {};
}

// The first field in which two stores differ, or an empty string. The current records are
// compared by position, since each store has its own.
inline std::string StoreDifference(const dmSettingsStore& a, const dmSettingsStore& b, bool compareCurrent = true)
{
    const dmSetting* const as[] = {a.userStandard, a.userIncrement, a.userIncrementBefore,
                                   a.userBronstein, a.userHourglass, a.userGong,
                                   a.userTournament1, a.userTournament2, a.userTournament3};
    const dmSetting* const bs[] = {b.userStandard, b.userIncrement, b.userIncrementBefore,
                                   b.userBronstein, b.userHourglass, b.userGong,
                                   b.userTournament1, b.userTournament2, b.userTournament3};
    for (int i = 0; i < 9; ++i)
    {
        const dmSetting& x = *as[i];
        const dmSetting& y = *bs[i];
        const std::string record = "record " + std::to_string(i) + ": ";
        if (x.controlNum != y.controlNum)
            return record + "controlNum";
        if (x.numControls != y.numControls)
            return record + "numControls";
        if (x.controlType != y.controlType)
            return record + "controlType";
        if (x.duration != y.duration)
            return record + "duration";
        if (x.whiteStartTime.GetMilliseconds() != y.whiteStartTime.GetMilliseconds())
            return record + "whiteStartTime";
        if (x.blackStartTime.GetMilliseconds() != y.blackStartTime.GetMilliseconds())
            return record + "blackStartTime";
        if (x.movesRequired != y.movesRequired)
            return record + "movesRequired";
        if (x.settingType != y.settingType)
            return record + "settingType";
        if (compareCurrent && (a.current == as[i]) != (b.current == bs[i]))
            return "current";
    }
    if (a.whiteCurrentTime.GetMilliseconds() != b.whiteCurrentTime.GetMilliseconds())
        return "whiteCurrentTime";
    if (a.blackCurrentTime.GetMilliseconds() != b.blackCurrentTime.GetMilliseconds())
        return "blackCurrentTime";
    if (a.whiteMoveNum != b.whiteMoveNum || a.blackMoveNum != b.blackMoveNum)
        return "move numbers";
    if (a.whosTurn != b.whosTurn)
        return "whosTurn";
    if (a.activityLevel != b.activityLevel)
        return "activityLevel";
    if (a.whitesSide != b.whitesSide)
        return "whitesSide";
    if (a.settingType != b.settingType)
        return "settingType";
    if (a.controlNum != b.controlNum)
        return "controlNum";
    if (a.numControls != b.numControls)
        return "numControls";
    return {};
}
