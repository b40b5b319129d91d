#pragma once

#include <climits>
#include <cstdint>
#include <string_view>

// Times are 32-bit millisecond counts; every sum and product that could leave that range is done
// in 64 bits and clamped back, so that no value ever wraps round.
inline int dmSaturate(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

inline int dmSaturatingAdd(int a, int b)
{
    return dmSaturate(static_cast<long long>(a) + b);
}

// atoi's reading rules (leading blanks, an optional sign, then digits up to the first other
// character; nothing numeric reads 0), but with a result clamped to the 32-bit range instead of
// undefined behaviour.
inline int dmParseInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // keep going only to consume the digits
    }
    return dmSaturate(negative ? -value : value);
}
