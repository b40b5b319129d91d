#pragma once

#include "engine/time.h"

// One preset record, or one period of the tournament setting.
class dmSetting
{
public:
    dmSetting() = default;
    dmSetting(int controlNum, int numControls, int controlType, int duration, const dmTime& whiteStartTime,
              const dmTime& blackStartTime, int movesRequired, int settingType);

    int controlNum = 1;
    int numControls = 1;
    int controlType = 0;
    int duration = 0; // milliseconds
    dmTime whiteStartTime;
    dmTime blackStartTime;
    int movesRequired = 32768;
    int settingType = 1; // 1 single-period preset, 0 tournament period; fixed when built
};
