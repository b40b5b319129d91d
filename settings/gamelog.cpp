/*
 * Turns a game's log between values and text in both directions, and works out from the entries
 * which moves stand and how long pauses lasted. Header, Line and EndLine produce the pieces of the
 * file; Parse cuts the text at newlines, splits each line with Fields and hands entry lines to
 * ParseEntry, which checks every number through Number. Line and ParseEntry must agree on the
 * order of the eight fields, and both take the kind's word from one table. ToCsv builds on the
 * same time and word helpers and on PauseLengthMs. No state is shared beyond constant tables.
 */
#include "settings/gamelog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <limits>

namespace
{
constexpr std::string_view versionWord = "duomark-game-log";
// What Header writes. Parse does not compare against it, so raising it does not shut out older
// files.
constexpr int version = 2;

struct KindName
{
    dmLogKind kind;
    std::string_view word;
};
// Used both ways, by KindWord for writing and by ParseEntry for reading. Changing a word makes
// entries already on disk unreadable, and they would be passed over silently.
constexpr std::array<KindName, 6> kindNames = {{
    {dmLogKind::Move, "move"},
    {dmLogKind::Pause, "pause"},
    {dmLogKind::Resume, "resume"},
    {dmLogKind::Correction, "correction"},
    {dmLogKind::Period, "period"},
    {dmLogKind::Flag, "flag"},
}};
// Indexed by the value of dmLogEnd in EndLine, so the order here must follow the enum's.
constexpr std::array<std::string_view, 3> endWords = {"reset", "flag", "preset"};

std::string_view KindWord(dmLogKind kind)
{
    for (const KindName& name : kindNames)
        if (name.kind == kind)
            return name.word;
    // A kind missing from the table would be written as "move", so a new kind needs its row there.
    return kindNames.front().word;
}

std::string_view SideWord(dmSide side)
{
    return side == dmSide::White ? "white" : "black";
}

// Splits a line at single spaces.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t from = 0;
    // The bound includes line.size(), so an empty line gives one empty field and a trailing space
    // gives an empty last one. Two spaces in a row also give an empty field, which makes the field
    // count wrong and the line unreadable.
    while (from <= line.size())
    {
        // find gives npos when no space is left; min turns that into the end of the line, and the
        // next start then lies past it and ends the loop.
        const size_t space = std::min(line.find(' ', from), line.size());
        fields.push_back(line.substr(from, space - from));
        from = space + 1;
    }
    return fields;
}

// A whole decimal number within [low, high]; anything else is not one.
template <typename T>
bool Number(std::string_view text, T low, T high, T& value)
{
    T parsed{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    // from_chars reports overflow and text that does not begin with a number; stop short of the
    // end means something follows the digits, as in "12x". The value is left untouched on failure.
    if (error != std::errc() || stop != end || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool ParseEntry(const std::vector<std::string_view>& f, dmLogEntry& entry)
{
    if (f.size() != 8)
        return false;
    const auto kind = std::find_if(kindNames.begin(), kindNames.end(), [&](const KindName& k) { return k.word == f[0]; });
    if (kind == kindNames.end() || (f[1] != "white" && f[1] != "black"))
        return false;
    entry.kind = kind->kind;
    entry.side = f[1] == "white" ? dmSide::White : dmSide::Black;
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // The clocks may be negative, the move number and time taken may not. The chain stops at the
    // first bad field, leaving the entry half filled, so a caller must discard it on false.
    return Number(f[2], 0, most, entry.moveNumber) && Number(f[3], 0, most, entry.tookMs) &&
           Number(f[4], least, most, entry.leftMs[dmSide::White]) && Number(f[5], least, most, entry.leftMs[dmSide::Black]) &&
           Number(f[6], 1, 3, entry.period) && dmGameLogText::ParseTimeMs(f[7], entry.timeOfDayMs);
}

// Milliseconds as seconds with three decimals, exactly.
std::string Seconds(long long ms)
{
    // The sign is taken apart first because division drops it below one second: -500 gives 0 whole
    // seconds, yet must read "-0.500".
    const char* sign = ms < 0 ? "-" : "";
    const long long magnitude = ms < 0 ? -ms : ms;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%03lld", sign, magnitude / 1000, magnitude % 1000);
    return text;
}
} // namespace

std::vector<size_t> dmGameLog::MovesKept() const
{
    // After a move the other side is to move, so a correction (which names the side to move) of
    // the mover's side is the undo of that move; a correction made in the settings names the other.
    std::vector<size_t> kept;
    // True only while the last kept move has not been followed by an undo. It allows one undo per
    // move: after white, black, correction black, a further correction of white removes nothing.
    // It also guarantees that kept is not empty when back() is read.
    bool lastCanGoBack = false;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const dmLogEntry& entry = entries[i];
        if (entry.kind == dmLogKind::Move)
        {
            kept.push_back(i);
            lastCanGoBack = true;
        }
        else if (entry.kind == dmLogKind::Correction && lastCanGoBack && entries[kept.back()].side == entry.side)
        {
            kept.pop_back();
            lastCanGoBack = false;
        }
    }
    return kept;
}

int dmGameLog::MoveCount() const
{
    return static_cast<int>(MovesKept().size());
}

long long dmGameLog::PauseLengthMs(size_t index) const
{
    if (index >= entries.size() || entries[index].kind != dmLogKind::Pause)
        return -1;
    // Entries of other kinds in between are skipped. A second pause before any resumption leaves
    // the first without a length.
    const auto next = std::find_if(entries.begin() + static_cast<std::ptrdiff_t>(index) + 1, entries.end(),
                                   [](const dmLogEntry& e) { return e.kind == dmLogKind::Resume || e.kind == dmLogKind::Pause; });
    if (next == entries.end() || next->kind != dmLogKind::Resume)
        return -1;
    return next->timeOfDayMs - entries[index].timeOfDayMs;
}

std::string dmGameLogText::FormatTime(long long secondsSinceEpoch)
{
    const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // The fallback has the usual 24 characters, so FormatTimeMs and ToCsv can still cut it at
    // fixed positions.
    if (!localtime_r(&when, &local))
        return "1970-01-01T00:00:00+0000";
    char text[40];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) == 0)
        return "1970-01-01T00:00:00+0000";
    return text;
}

std::string dmGameLogText::FormatTimeMs(long long msSinceEpoch)
{
    // Rounded down, also before the epoch, so that the seconds and the fraction agree.
    const long long seconds = msSinceEpoch / 1000 - (msSinceEpoch % 1000 < 0 ? 1 : 0);
    // Always 0 to 999: for -1 ms the second is -1 and the fraction 999.
    const long long fraction = msSinceEpoch - seconds * 1000;
    std::string text = FormatTime(seconds);
    char digits[8];
    std::snprintf(digits, sizeof digits, ".%03lld", fraction);
    // 19 is the length of "YYYY-MM-DDTHH:MM:SS", so the fraction lands just before the zone.
    text.insert(19, digits);
    return text;
}

bool dmGameLogText::ParseTime(std::string_view text, long long& secondsSinceEpoch)
{
    long long ms = 0;
    if (!ParseTimeMs(text, ms))
        return false;
    secondsSinceEpoch = ms / 1000;
    return true;
}

bool dmGameLogText::ParseTimeMs(std::string_view text, long long& msSinceEpoch)
{
    // YYYY-MM-DDTHH:MM:SS.mmm+HHMM, or without the milliseconds as the first files have it.
    const bool withMs = text.size() == 28;
    // Where the zone's sign stands. The length is tested before any fixed position is read, here
    // and in the checks below.
    const size_t zone = withMs ? 23 : 19;
    int fraction = 0;
    if (withMs && (text[19] != '.' || !Number(text.substr(20, 3), 0, 999, fraction)))
        return false;
    if ((text.size() != 24 && !withMs) || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || (text[zone] != '+' && text[zone] != '-'))
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, offsetHours = 0, offsetMinutes = 0;
    // Second 60 is let in for a leap second and counts as the first second of the next minute.
    if (!Number(text.substr(0, 4), 1970, 9999, year) || !Number(text.substr(5, 2), 1, 12, month) ||
        !Number(text.substr(8, 2), 1, 31, day) || !Number(text.substr(11, 2), 0, 23, hour) ||
        !Number(text.substr(14, 2), 0, 59, minute) || !Number(text.substr(17, 2), 0, 60, second) ||
        !Number(text.substr(zone + 1, 2), 0, 23, offsetHours) || !Number(text.substr(zone + 3, 2), 0, 59, offsetMinutes))
        return false;
    // Days since the epoch of a civil date (Howard Hinnant's algorithm), so that no time zone of
    // this machine enters the reading.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    // Years are counted from March, so that a leap day falls at the end: 1 March is day 0, 1 April
    // (153 + 2) / 5 = 31.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the year is 1969, era 4 and day of era 135080: 584388 + 135080 - 719468 = 0.
    const long long days = static_cast<long long>(era) * 146097 + dayOfEra - 719468;
    // Subtracted below to reach UTC: 15:30:08 at +0100 is 14:30:08.
    const long long offset = (text[zone] == '-' ? -1 : 1) * (offsetHours * 3600LL + offsetMinutes * 60LL);
    msSinceEpoch = (days * 86400 + hour * 3600LL + minute * 60LL + second - offset) * 1000 + fraction;
    return true;
}

std::string dmGameLogText::Header(long long started)
{
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + to_string(n).
    std::string text(versionWord);
    text += ' ';
    text += std::to_string(version);
    text += "\nstart ";
    text += FormatTime(started);
    text += '\n';
    return text;
}

std::string dmGameLogText::Line(const dmLogEntry& e)
{
    std::string line(KindWord(e.kind));
    line += ' ';
    line += SideWord(e.side);
    // The order is that of fields 2 to 6 in ParseEntry.
    for (long long n : {static_cast<long long>(e.moveNumber), static_cast<long long>(e.tookMs),
                        static_cast<long long>(e.leftMs[dmSide::White]), static_cast<long long>(e.leftMs[dmSide::Black]),
                        static_cast<long long>(e.period)})
    {
        line += ' ';
        line += std::to_string(n);
    }
    line += ' ';
    line += FormatTimeMs(e.timeOfDayMs);
    line += '\n';
    return line;
}

std::string dmGameLogText::EndLine(dmLogEnd why)
{
    return "end " + std::string(endWords[static_cast<size_t>(why)]) + "\n";
}

bool dmGameLogText::Parse(std::string_view text, dmGameLog& log)
{
    // Cleared first, so a refused text leaves an empty log, not the caller's old one.
    log = dmGameLog{};
    bool header = false;
    size_t from = 0;
    for (;;)
    {
        const size_t newline = text.find('\n', from);
        // The rest without a newline is a line cut short.
        if (newline == std::string_view::npos)
            break;
        const std::vector<std::string_view> f = Fields(text.substr(from, newline - from));
        from = newline + 1;
        if (!header)
        {
            // The version line comes first; a later version's lines are read as far as they are
            // this version's.
            int fileVersion = 0;
            if (f.size() != 2 || f[0] != versionWord || !Number(f[1], 1, 1000000, fileVersion))
                return false;
            header = true;
            continue;
        }
        // New for each line, so nothing of a line that failed halfway carries over to the next.
        dmLogEntry entry;
        if (f.size() == 2 && f[0] == "start")
            ParseTime(f[1], log.started);
        else if (!f.empty() && f[0] == "end")
            log.ended = true;
        else if (ParseEntry(f, entry))
        {
            log.entries.push_back(entry);
            // Play after the end: the reset that ended it was taken back, and the game went on.
            log.ended = false;
        }
    }
    // Still false when the text holds no complete line at all, such as an empty file.
    return header;
}

std::string dmGameLogText::ToCsv(const dmGameLog& log)
{
    std::string csv = "event,side,move,took_s,white_left_s,black_left_s,period,time,pause_s\n";
    for (size_t i = 0; i < log.entries.size(); ++i)
    {
        const dmLogEntry& e = log.entries[i];
        // The time of day without its zone, as a spreadsheet reads a date and time.
        std::string when = FormatTimeMs(e.timeOfDayMs).substr(0, 23);
        // Position 10 holds the "T" between date and time.
        when[10] = ' ';
        const long long pause = log.PauseLengthMs(i);
        csv += std::string(KindWord(e.kind)) + "," + std::string(SideWord(e.side)) + "," + std::to_string(e.moveNumber) + "," +
               Seconds(e.tookMs) + "," + Seconds(e.leftMs[dmSide::White]) + "," + Seconds(e.leftMs[dmSide::Black]) + "," +
               std::to_string(e.period) + "," + when + "," + (pause < 0 ? std::string() : Seconds(pause)) + "\n";
    }
    return csv;
}
