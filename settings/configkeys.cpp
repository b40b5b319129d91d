/*
 * Turns configuration text into whole numbers, strictly: what does not parse completely gives the
 * caller's fallback.
 */
#include "settings/configkeys.h"

#include <algorithm>
#include <climits>

#include "engine/saturate.h"

namespace
{
bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

int ParseWholeInt(const wxString& text, int fallback)
{
    size_t begin = 0;
    size_t end = text.length();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-'))
        negative = text[begin++] == '-';
    // Empty text, blanks alone or a lone sign leave no digits here.
    if (begin == end)
        return fallback;
    long long value = 0;
    for (size_t i = begin; i < end; ++i)
    {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9')
            return fallback;
        // Capped at each digit, so a long number cannot overflow, while later characters are still
        // checked. The cap is one past INT_MAX so that -2147483648 stays exact; a positive
        // 2147483648 saturates to 2147483647.
        value = std::min(value * 10 + (static_cast<int>(c.GetValue()) - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    return dmSaturate(negative ? -value : value);
}
} // namespace

int dmConfigKeys::ReadInt(wxConfigBase* config, const char* key, int fallback)
{
    wxString text;
    if (!config->Read(key, &text))
        return fallback;
    return ParseWholeInt(text, fallback);
}

void dmConfigKeys::WriteInt(wxConfigBase* config, const char* key, int value)
{
    config->Write(key, static_cast<long>(value));
}
