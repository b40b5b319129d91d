#include "engine/mode.h"

#include <iterator>
#include <string_view>
#include <type_traits>

#include <wx/translation.h>

#include "engine/timeadjuster.h"

namespace
{
template <typename Adjuster>
std::unique_ptr<dmTimeAdjuster> Make(dmMode mode, int amount, int count)
{
    if constexpr (std::is_constructible_v<Adjuster, dmMode, int, int>)
        return std::make_unique<Adjuster>(mode, amount, count);
    else
        return std::make_unique<Adjuster>(mode, amount);
}

constexpr int hour = 3600000;
constexpr int minute = 60000;
constexpr int second = 1000;

// clang-format off
// The labels are marked for translation here and translated where they are shown (wxTRANSLATE only
// marks: the table keeps the English text).
constexpr dmModeInfo modes[] = {
    {dmMode::Standard,  0, "UserStandard",        wxTRANSLATE("Standard"),
     // TRANSLATORS: the status line names the timing mode, in capitals.
     wxTRANSLATE("STANDARD"),
     // TRANSLATORS: keep the line break at the start.
     wxTRANSLATE("\n( No increment )"),
     // TRANSLATORS: a sentence of the help page, which is HTML: write &lt; and &amp; for < and &.
     wxTRANSLATE("The standard mode only decrements the timer of the player who is to move."),
     false, false, 0, hour, Make<dmStandardAdjuster>},
    {dmMode::AddAfter,  1, "UserIncrement",       wxTRANSLATE("Add After"),  wxTRANSLATE("ADD AFTER"),
     wxTRANSLATE("&Increment to be added after each move:"),
     // TRANSLATORS: a sentence of the help page, which is HTML: write &lt; and &amp; for < and &.
     wxTRANSLATE("The add after mode adds a certain number of seconds to the player's time after he makes his "
                 "move."),
     true,  false, 10 * second, 5 * minute, Make<dmIncrementAdjuster>},
    {dmMode::AddBefore, 2, "UserIncrementBefore", wxTRANSLATE("Add Before"), wxTRANSLATE("ADD BEFORE"),
     wxTRANSLATE("&Increment to be added before each move:"),
     // TRANSLATORS: a sentence of the help page, which is HTML: write &lt; and &amp; for < and &.
     wxTRANSLATE("The add before mode adds a certain number of seconds to the player's time before he makes his "
                 "move."),
     true,  false, 10 * second, 5 * minute, Make<dmIncrementBeforeAdjuster>},
    {dmMode::Bronstein, 3, "UserBronstein",       wxTRANSLATE("Bronstein"),  wxTRANSLATE("BRONSTEIN"),
     // TRANSLATORS: the delay of the Bronstein mode.
     wxTRANSLATE("Maximum free t&ime:"),
     // TRANSLATORS: a sentence of the help page, which is HTML: write &lt; and &amp; for < and &.
     wxTRANSLATE("The bronstein mode will not decrement the player's timer unless he has exceeded his maximum "
                 "free time."),
     true,  false, 10 * second, 5 * minute, Make<dmBronsteinAdjuster>},
    {dmMode::Hourglass, 4, "UserHourglass",       wxTRANSLATE("Hourglass"),  wxTRANSLATE("HOURGLASS"),
     wxTRANSLATE("\n( No increment )"),
     // TRANSLATORS: a sentence of the help page, which is HTML: write &lt; and &amp; for < and &.
     wxTRANSLATE("The hourglass mode increments the opponent's timer while decrementing the current player's "
                 "timer."),
     false, false, 0, minute, Make<dmHourglassAdjuster>},
    {dmMode::Gong,      5, "UserGong",            wxTRANSLATE("Gong"),       wxTRANSLATE("GONG"),
     // TRANSLATORS: the time for each move of the gong mode.
     wxTRANSLATE("Maximum t&ime for each move:"),
     // TRANSLATORS: a sentence of the help page, which is HTML: write &lt; and &amp; for < and &.
     wxTRANSLATE("The gong mode allows a certain number of seconds for each move."),
     true,  true,  10 * second, 10 * second, Make<dmGongAdjuster>},
    {dmMode::Delay,     6, "UserDelay",           wxTRANSLATE("Delay"),      wxTRANSLATE("DELAY"),
     // TRANSLATORS: the free seconds at the start of each move of the simple delay mode.
     wxTRANSLATE("De&lay:"),
     // TRANSLATORS: a sentence of the help page, which is HTML: write &lt; and &amp; for < and &.
     wxTRANSLATE("The delay mode does not decrement the player's timer during the first seconds of each move; "
                 "a delay he does not use is lost."),
     true,  false, 5 * second, 5 * minute, Make<dmDelayAdjuster>},
    {dmMode::Byoyomi,   7, "UserByoyomi",         wxTRANSLATE("Byo-yomi"),   wxTRANSLATE("BYO-YOMI"),
     // TRANSLATORS: the length of each overtime period of byo-yomi.
     wxTRANSLATE("Length of each per&iod:"),
     // TRANSLATORS: a sentence of the help page, which is HTML: write &lt; and &amp; for < and &.
     wxTRANSLATE("After the main time, the byo-yomi mode gives a number of periods of a few seconds; a move "
                 "made within a period starts it afresh, and the flag falls when the last one runs out."),
     true,  false, 30 * second, 10 * minute, Make<dmByoyomiAdjuster>,
     // TRANSLATORS: how many overtime periods of byo-yomi, with its mnemonic.
     dmOvertimeKind::Periods, wxTRANSLATE("Num&ber of periods:"), 5},
    {dmMode::Canadian,  8, "UserCanadian",        wxTRANSLATE("Canadian"),   wxTRANSLATE("CANADIAN"),
     // TRANSLATORS: the time for each block of moves of Canadian overtime.
     wxTRANSLATE("T&ime for each block:"),
     // TRANSLATORS: a sentence of the help page, which is HTML: write &lt; and &amp; for < and &.
     wxTRANSLATE("After the main time, the canadian mode gives blocks of a number of moves in a fixed time; "
                 "what is left of a block is lost when the next begins."),
     true,  false, 5 * minute, 10 * minute, Make<dmCanadianAdjuster>,
     // TRANSLATORS: how many moves each block of Canadian overtime holds, with its mnemonic.
     dmOvertimeKind::Moves, wxTRANSLATE("Moves in each &block:"), 20},
};
// clang-format on

// The rows stand in dmMode's order, one for each mode, and no two share a code or a preset group:
// the file would mix them up.
constexpr bool RowsAreInOrderAndDistinct()
{
    for (std::size_t i = 0; i < std::size(modes); ++i)
    {
        if (dmModeRow(modes[i].mode) != i)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (modes[j].code == modes[i].code ||
                std::string_view(modes[j].presetGroup) == std::string_view(modes[i].presetGroup))
                return false;
    }
    return true;
}
static_assert(std::size(modes) == dmModeCount, "one row for each mode");
static_assert(RowsAreInOrderAndDistinct());
} // namespace

std::span<const dmModeInfo, dmModeCount> dmModes()
{
    return modes;
}

const dmModeInfo& dmInfo(dmMode mode)
{
    return modes[dmModeRow(mode)];
}

dmMode dmModeFromCode(int code)
{
    for (const dmModeInfo& info : modes)
        if (info.code == code)
            return info.mode;
    return dmMode::Standard;
}

int dmModeCode(dmMode mode)
{
    return dmInfo(mode).code;
}
