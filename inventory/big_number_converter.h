#pragma once
// BigNumberConverter: the money text of every label in the game (wallet, shop buttons, slot
// prices, floating kill texts): whole numbers below a thousand, then two-decimal values with the
// suffixes K, M, B ... Non. Numbers from 1e33 up, and infinity, give no text.
#include <string>
#include <string_view>

class BigNumberConverter {
public:
    // Each value is the power of ten at which the suffix starts.
    enum class BigNumberPrefix {
        N = 0,
        K = 3,
        M = 6,
        B = 9,
        T = 12,
        Qa = 15,
        Qi = 18,
        Sex = 21,
        Sep = 24,
        Oct = 27,
        Non = 30,
    };

    static std::string ConvertBigNumber(float number, int decimalCount, std::string_view prefix);

    // `value` in fixed-point notation with `decimals` decimals, halves rounded away from zero,
    // using the float's exact value (so 0.125f gives 0.13 and 1.005f gives 1.00).
    static std::string FormatFixed(float value, int decimals);

    static const char* SuffixOf(BigNumberPrefix prefix);
};
