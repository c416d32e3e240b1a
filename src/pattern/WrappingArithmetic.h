// 32-bit signed arithmetic that wraps as such hardware arithmetic does rather
// than overflowing into undefined behaviour, so that the pattern's geometry
// gives some answer for any area the platform reports.
#pragma once

#include <cstdint>

namespace pattern {

constexpr int Mul32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr int Add32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr int Sub32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace pattern
