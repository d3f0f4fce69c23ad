// The period machine's number types. Game code keeps the widths the program was written with,
// so that wrap-around and sign behave as the screens expect.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

using Byte = std::uint8_t;
using Shortint = std::int8_t;
using Integer = std::int16_t;
using Word = std::uint16_t;
using LongInt = std::int32_t;

// A length-limited string: assigning a longer value keeps its first N characters.
inline std::string Cut(std::string_view s, std::size_t max) {
  return std::string(s.substr(0, max));
}
