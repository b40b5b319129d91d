#pragma once

#include <array>
#include <concepts>
#include <cstddef>

// The two colours. A clock, a start time or a move number belongs to a side; which half of the
// window a side plays on is a separate matter (dmPosition).
enum class dmSide
{
    White = 0,
    Black = 1,
};

// The halves of the window and the keys that go with them: CTRL on the left, ENTER on the right.
enum class dmPosition
{
    Left = 0,
    Right = 1,
};

constexpr dmSide dmOther(dmSide side)
{
    return side == dmSide::White ? dmSide::Black : dmSide::White;
}

constexpr dmPosition dmOther(dmPosition position)
{
    return position == dmPosition::Left ? dmPosition::Right : dmPosition::Left;
}

// The stored and displayed form of either: 0 or 1; any other number reads as the second.
constexpr int dmIndex(dmSide side)
{
    return static_cast<int>(side);
}
constexpr int dmIndex(dmPosition position)
{
    return static_cast<int>(position);
}
constexpr dmSide dmSideFromIndex(int index)
{
    return index != 0 ? dmSide::Black : dmSide::White;
}
constexpr dmPosition dmPositionFromIndex(int index)
{
    return index != 0 ? dmPosition::Right : dmPosition::Left;
}

// Data kept for each side, indexed by the side.
template <typename T>
class dmPerSide
{
public:
    constexpr dmPerSide() = default;
    constexpr dmPerSide(const T& white, const T& black) : values{white, black} {}

    constexpr T& operator[](dmSide side) { return values[static_cast<size_t>(side)]; }
    constexpr const T& operator[](dmSide side) const { return values[static_cast<size_t>(side)]; }
    constexpr bool operator==(const dmPerSide& other) const
        requires std::equality_comparable<T>
    {
        return values == other.values;
    }

private:
    std::array<T, 2> values{};
};

inline constexpr std::array<dmSide, 2> dmBothSides = {dmSide::White, dmSide::Black};
