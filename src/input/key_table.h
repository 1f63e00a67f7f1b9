#pragma once
// The key codes keys are read as (the numbering the bindings are stored in) and the 40 keys a
// button can be bound to, each with its code, its name in the hints and its item in the key
// settings dialog's lists. The key reader, the bindings, the hints and the dialogs read them here.

#include <array>
#include <cstdint>
#include <string_view>

namespace mr {

namespace key_code {

inline constexpr std::uint16_t Enter = 13;
inline constexpr std::uint16_t Shift = 16;
inline constexpr std::uint16_t Ctrl = 17;
inline constexpr std::uint16_t Alt = 18;
inline constexpr std::uint16_t Escape = 27;
inline constexpr std::uint16_t Space = 32;
// The arrows, in this order.
inline constexpr std::uint16_t Left = 37;
inline constexpr std::uint16_t Up = 38;
inline constexpr std::uint16_t Right = 39;
inline constexpr std::uint16_t Down = 40;
// F1..F12 are 112..123.
inline constexpr std::uint16_t F1 = 112;
inline constexpr std::uint16_t F12 = 123;

// A digit or letter key's code is its character, the letter in upper case: '0'..'9' are 48..57,
// 'A'..'Z' 65..90.
constexpr std::uint16_t character(char c) { return static_cast<std::uint16_t>(c); }

}  // namespace key_code

struct BindableKey {
    std::uint16_t code;
    // As the hints name it: "'A'", "'spacebar'".
    std::string_view name;
    // As the key settings dialog's lists show it: "A", "<SPACEBAR>".
    std::string_view item;
};

inline constexpr int kKeyNameCount = 40;

// By KeyIndex: the key of index 1..40 at position index - 1, in the lists' order.
inline constexpr std::array<BindableKey, kKeyNameCount> kBindableKeys{{
    {'0', "'0'", "0"},
    {'1', "'1'", "1"},
    {'2', "'2'", "2"},
    {'3', "'3'", "3"},
    {'4', "'4'", "4"},
    {'5', "'5'", "5"},
    {'6', "'6'", "6"},
    {'7', "'7'", "7"},
    {'8', "'8'", "8"},
    {'9', "'9'", "9"},
    {'A', "'A'", "A"},
    {'B', "'B'", "B"},
    {'C', "'C'", "C"},
    {'D', "'D'", "D"},
    {'E', "'E'", "E"},
    {'F', "'F'", "F"},
    {'G', "'G'", "G"},
    {'H', "'H'", "H"},
    {'I', "'I'", "I"},
    {'J', "'J'", "J"},
    {'K', "'K'", "K"},
    {'L', "'L'", "L"},
    {'M', "'M'", "M"},
    {'N', "'N'", "N"},
    {'O', "'O'", "O"},
    {'P', "'P'", "P"},
    {'Q', "'Q'", "Q"},
    {'R', "'R'", "R"},
    {'S', "'S'", "S"},
    {'T', "'T'", "T"},
    {'U', "'U'", "U"},
    {'V', "'V'", "V"},
    {'W', "'W'", "W"},
    {'X', "'X'", "X"},
    {'Y', "'Y'", "Y"},
    {'Z', "'Z'", "Z"},
    {key_code::Alt, "'alt' key", "<ALT>"},
    {key_code::Ctrl, "'ctrl' key", "<CTRL>"},
    {key_code::Shift, "'shift' key", "<SHIFT>"},
    {key_code::Space, "'spacebar'", "<SPACEBAR>"},
}};

// The key of a KeyIndex, or nothing for an index outside 1..40.
constexpr const BindableKey* bindableKey(std::int32_t keyIndex) {
    return keyIndex >= 1 && keyIndex <= kKeyNameCount
               ? &kBindableKeys[static_cast<std::size_t>(keyIndex - 1)]
               : nullptr;
}

}  // namespace mr
