/*
 * Builds a record from eight given values, stored unchecked; a default-built record takes the
 * initial values in the class instead.
 */
#include "settings/setting.h"

dmSetting::dmSetting(int controlNum_, int numControls_, int controlType_, int duration_,
                     const dmTime& whiteStartTime_, const dmTime& blackStartTime_, int movesRequired_,
                     int settingType_)
    : controlNum(controlNum_), numControls(numControls_), controlType(controlType_), duration(duration_),
      whiteStartTime(whiteStartTime_), blackStartTime(blackStartTime_), movesRequired(movesRequired_),
      settingType(settingType_)
{
}
