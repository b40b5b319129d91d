#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/settingsstore.h"

namespace
{
struct Preset
{
    dmSetting* dmSettingsStore::*user;
    dmSetting* dmSettingsStore::*builtIn;
    const char* name;
    int controlNum, numControls, controlType, duration, startTime, movesRequired, settingType;
};

const Preset presets[] = {
    {&dmSettingsStore::userStandard, &dmSettingsStore::defaultStandard, "UserStandard", 1, 1, 0, 0, 3600000, 32768, 1},
    {&dmSettingsStore::userIncrement, &dmSettingsStore::defaultIncrement, "UserIncrement", 1, 1, 1, 10000, 300000, 32768, 1},
    {&dmSettingsStore::userIncrementBefore, &dmSettingsStore::defaultIncrementBefore, "UserIncrementBefore", 1, 1, 2,
     10000, 300000, 32768, 1},
    {&dmSettingsStore::userBronstein, &dmSettingsStore::defaultBronstein, "UserBronstein", 1, 1, 3, 10000, 300000, 32768, 1},
    {&dmSettingsStore::userHourglass, &dmSettingsStore::defaultHourglass, "UserHourglass", 1, 1, 4, 0, 60000, 32768, 1},
    {&dmSettingsStore::userGong, &dmSettingsStore::defaultGong, "UserGong", 1, 1, 5, 10000, 10000, 32768, 1},
    {&dmSettingsStore::userTournament1, &dmSettingsStore::defaultTournament1, "Tournament1", 1, 3, 1, 10000, 7200000, 40, 0},
    {&dmSettingsStore::userTournament2, &dmSettingsStore::defaultTournament2, "Tournament2", 2, 3, 1, 10000, 3600000, 20, 0},
    {&dmSettingsStore::userTournament3, &dmSettingsStore::defaultTournament3, "Tournament3", 3, 3, 1, 10000, 1800000, 32768,
     0},
};

void ExpectBuiltIn(const dmSetting& record, const Preset& p)
{
    EXPECT_EQ(record.controlNum, p.controlNum) << p.name;
    EXPECT_EQ(record.numControls, p.numControls) << p.name;
    EXPECT_EQ(record.controlType, p.controlType) << p.name;
    EXPECT_EQ(record.duration, p.duration) << p.name;
    EXPECT_EQ(record.whiteStartTime.GetMilliseconds(), p.startTime) << p.name;
    EXPECT_EQ(record.blackStartTime.GetMilliseconds(), p.startTime) << p.name;
    EXPECT_EQ(record.movesRequired, p.movesRequired) << p.name;
    EXPECT_EQ(record.settingType, p.settingType) << p.name;
}

TEST(SettingsStore, FreshStoreHoldsTheBuiltInPresetsInDistinctRecords)
{
    dmSettingsStore store;
    for (const Preset& p : presets)
    {
        dmSetting* user = store.*p.user;
        dmSetting* builtIn = store.*p.builtIn;
        ASSERT_NE(user, builtIn) << p.name;
        ExpectBuiltIn(*user, p);
        ExpectBuiltIn(*builtIn, p);
        user->duration = 1;
        user->whiteStartTime.SetMilliseconds(2);
        ExpectBuiltIn(*builtIn, p);
    }
    EXPECT_EQ(store.whiteCurrentTime.GetMilliseconds(), 0);
    EXPECT_EQ(store.blackCurrentTime.GetMilliseconds(), 0);
    EXPECT_EQ(store.whiteMoveNum, 1);
    EXPECT_EQ(store.blackMoveNum, 1);
    EXPECT_EQ(store.whosTurn, 0);
    EXPECT_EQ(store.activityLevel, 0);
    EXPECT_EQ(store.whitesSide, 0);
    // Never without a current preset, so that First() always has something to start from.
    EXPECT_EQ(store.current, store.userIncrement);
    EXPECT_EQ(store.First(), store.userIncrement);
}

TEST(SettingsStore, FirstAndNextWalkTheChainAndWrap)
{
    struct Walk
    {
        int settingType, numControls, startNum;
        const char* sequence; // records returned by First, then Next, Next...: u/d for user/default, then the period
        const char* numbers;  // controlNum after each Next
    };
    const Walk walks[] = {
        {0, 3, 1, "u1u2u3u1", "231"},
        {0, 2, 2, "u1u1u2", "12"}, // from period 2 of two back to period 1
        {0, 2, 1, "u1u2u1", "21"},
        {7, 3, 1, "d1d2d3d1", "231"}, // an unknown kind walks the built-in tournament
        {0, 3, 5, "u1u1", "1"},       // past the end wraps at once
    };
    for (const Walk& w : walks)
    {
        dmSettingsStore store;
        store.settingType = w.settingType;
        store.numControls = w.numControls;
        store.controlNum = w.startNum;
        auto code = [&store](const dmSetting* r) {
            const dmSetting* all[] = {store.userTournament1, store.userTournament2, store.userTournament3,
                                      store.defaultTournament1, store.defaultTournament2, store.defaultTournament3};
            for (int i = 0; i < 6; ++i)
                if (r == all[i])
                    return std::string(1, i < 3 ? 'u' : 'd') + std::to_string(i % 3 + 1);
            return std::string("??");
        };
        std::string seen = code(store.First());
        std::string numbers;
        for (size_t i = 1; i < std::strlen(w.sequence) / 2; ++i)
        {
            seen += code(store.Next());
            numbers += std::to_string(store.controlNum);
        }
        EXPECT_EQ(seen, w.sequence) << w.settingType << "/" << w.numControls << "/" << w.startNum;
        EXPECT_EQ(numbers, w.numbers) << w.settingType << "/" << w.numControls << "/" << w.startNum;
    }

    // A single-period preset is its own chain of one.
    dmSettingsStore store;
    store.Select(store.userGong);
    EXPECT_EQ(store.First(), store.userGong);
    EXPECT_EQ(store.Next(), store.userGong);
    EXPECT_EQ(store.controlNum, 1);
}

TEST(SettingsStore, SelectTakesNumbersAndKindFromTheRecord)
{
    dmSettingsStore store;
    store.userTournament2->numControls = 2;
    store.Select(store.userTournament2);
    EXPECT_EQ(store.current, store.userTournament2);
    EXPECT_EQ(store.controlNum, 2);
    EXPECT_EQ(store.numControls, 2);
    EXPECT_EQ(store.settingType, 0);
    store.Select(store.userHourglass);
    EXPECT_EQ(store.controlNum, 1);
    EXPECT_EQ(store.numControls, 1);
    EXPECT_EQ(store.settingType, 1);
}

TEST(SettingsStore, CopyFromChangesContentsButKeepsEachStoresRecords)
{
    dmSettingsStore source;
    dmSettingsStore copy;
    dmSetting* const copyRecords[] = {copy.userStandard, copy.userIncrement, copy.userIncrementBefore,
                                      copy.userBronstein, copy.userHourglass, copy.userGong,
                                      copy.userTournament1, copy.userTournament2, copy.userTournament3};

    source.userGong->duration = 4321;
    source.userTournament2->movesRequired = 25;
    source.defaultBronstein->duration = 1; // the built-in set is not part of a copy
    source.Select(source.userTournament2);
    source.whiteCurrentTime.SetMilliseconds(-1500);
    source.blackCurrentTime.SetMilliseconds(77000);
    source.whiteMoveNum = 12;
    source.blackMoveNum = 11;
    source.whosTurn = 1;
    source.activityLevel = 1;
    source.whitesSide = 1;

    copy.CopyFrom(source);

    const dmSetting* const after[] = {copy.userStandard, copy.userIncrement, copy.userIncrementBefore,
                                      copy.userBronstein, copy.userHourglass, copy.userGong,
                                      copy.userTournament1, copy.userTournament2, copy.userTournament3};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(after[i], copyRecords[i]) << i;
    EXPECT_EQ(copy.userGong->duration, 4321);
    EXPECT_EQ(copy.userTournament2->movesRequired, 25);
    EXPECT_EQ(copy.defaultBronstein->duration, 10000);
    EXPECT_EQ(copy.current, copy.userTournament2);
    EXPECT_EQ(copy.controlNum, 2);
    EXPECT_EQ(copy.numControls, 3);
    EXPECT_EQ(copy.settingType, 0);
    EXPECT_EQ(copy.whiteCurrentTime.GetMilliseconds(), -1500);
    EXPECT_EQ(copy.blackCurrentTime.GetMilliseconds(), 77000);
    EXPECT_EQ(copy.whiteMoveNum, 12);
    EXPECT_EQ(copy.blackMoveNum, 11);
    EXPECT_EQ(copy.whosTurn, 1);
    EXPECT_EQ(copy.activityLevel, 1);
    EXPECT_EQ(copy.whitesSide, 1);

    // The stores stay independent: editing the copy leaves the source as it was.
    copy.userGong->duration = 5;
    EXPECT_EQ(source.userGong->duration, 4321);
}

TEST(SettingsStore, PresetNamesAndTheirRecognition)
{
    dmSettingsStore store;
    for (const Preset& p : presets)
    {
        store.Select(store.*p.user);
        EXPECT_EQ(store.GetPresetName(), p.name);
    }
    store.userGong->controlType = 99;
    store.Select(store.userGong);
    EXPECT_EQ(store.GetPresetName(), "User");

    // Only group names are recognised: a tournament's saved name selects nothing.
    store.Select(store.userHourglass);
    EXPECT_FALSE(store.SelectByName("Tournament2"));
    EXPECT_FALSE(store.SelectByName("usergong"));
    EXPECT_EQ(store.current, store.userHourglass);
    EXPECT_TRUE(store.SelectByName("UserTournament2"));
    EXPECT_EQ(store.current, store.userTournament2);
    EXPECT_EQ(store.controlNum, 2);
    EXPECT_TRUE(store.SelectByName("UserGong"));
    EXPECT_EQ(store.current, store.userGong);

    for (int type = 0; type <= 5; ++type)
        EXPECT_EQ(store.UserPresetOfType(type), store.*presets[type].user);
    EXPECT_EQ(store.UserPresetOfType(-1), nullptr);
    EXPECT_EQ(store.UserPresetOfType(6), nullptr);
}

TEST(SettingsStore, ResetToDefaultsRestoresTheCurrentRecordOnly)
{
    dmSettingsStore store;
    store.userTournament2->duration = 0;
    store.userTournament2->movesRequired = 7;
    for (dmSetting* r : {store.userTournament1, store.userTournament2, store.userTournament3})
        r->numControls = 2; // as after "Del. control"
    store.Select(store.userTournament2);
    store.ResetToDefaults();
    ExpectBuiltIn(*store.userTournament2, presets[7]);
    EXPECT_EQ(store.numControls, 3);
    EXPECT_EQ(store.controlNum, 2);
    EXPECT_EQ(store.userTournament1->numControls, 2);

    store.userBronstein->duration = 1;
    store.userBronstein->whiteStartTime.SetMilliseconds(2);
    store.Select(store.userBronstein);
    store.ResetToDefaults();
    ExpectBuiltIn(*store.userBronstein, presets[3]);
    EXPECT_EQ(store.settingType, 1);

    // A single-period record of an unknown type has no default: it is left alone.
    store.userGong->controlType = 42;
    store.userGong->duration = 3;
    store.Select(store.userGong);
    store.ResetToDefaults();
    EXPECT_EQ(store.userGong->controlType, 42);
    EXPECT_EQ(store.userGong->duration, 3);
    EXPECT_EQ(store.current, store.userGong);
}
} // namespace
