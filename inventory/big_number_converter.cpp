#include "inventory/big_number_converter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::array<BigNumberConverter::BigNumberPrefix, 11> kPrefixes = {
    BigNumberConverter::BigNumberPrefix::N,   BigNumberConverter::BigNumberPrefix::K,
    BigNumberConverter::BigNumberPrefix::M,   BigNumberConverter::BigNumberPrefix::B,
    BigNumberConverter::BigNumberPrefix::T,   BigNumberConverter::BigNumberPrefix::Qa,
    BigNumberConverter::BigNumberPrefix::Qi,  BigNumberConverter::BigNumberPrefix::Sex,
    BigNumberConverter::BigNumberPrefix::Sep, BigNumberConverter::BigNumberPrefix::Oct,
    BigNumberConverter::BigNumberPrefix::Non,
};

// More than any caller asks for; the exact expansion of a float needs at most 149 decimals.
constexpr int kMaxDecimals = 30;

float PowerOfTen(int exponent) { return std::pow(10.0f, static_cast<float>(exponent)); }

// The single-precision base-10 exponent, nudged so that exact powers of ten land on their own
// exponent even where the logarithm comes out a hair low or high.
int Exponent(float number) {
    const float logarithm = std::log10(number);
    if (std::isnan(logarithm)) return 0;
    int e = static_cast<int>(logarithm);
    if (number > 0.0f) {
        if (PowerOfTen(e) > number) --e;
        if (PowerOfTen(e + 1) <= number) ++e;
    }
    return e;
}

}  // namespace

const char* BigNumberConverter::SuffixOf(BigNumberPrefix prefix) {
    switch (prefix) {
        case BigNumberPrefix::N: return "N";
        case BigNumberPrefix::K: return "K";
        case BigNumberPrefix::M: return "M";
        case BigNumberPrefix::B: return "B";
        case BigNumberPrefix::T: return "T";
        case BigNumberPrefix::Qa: return "Qa";
        case BigNumberPrefix::Qi: return "Qi";
        case BigNumberPrefix::Sex: return "Sex";
        case BigNumberPrefix::Sep: return "Sep";
        case BigNumberPrefix::Oct: return "Oct";
        case BigNumberPrefix::Non: return "Non";
    }
    return "";
}

std::string BigNumberConverter::FormatFixed(float value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    if (!std::isfinite(value)) return "";
    // glibc prints the exact binary value; 160 decimals cover every float, so the digit after
    // the last kept one decides the rounding without any earlier rounding in the way.
    std::array<char, 256> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.160f", static_cast<double>(std::fabs(value)));
    std::string digits(buffer.data());
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1, static_cast<size_t>(decimals) + 1);
    bool carry = fraction.back() >= '5';
    fraction.pop_back();
    std::string kept = whole + fraction;
    for (size_t i = kept.size(); carry && i-- > 0;) {
        carry = kept[i] == '9';
        kept[i] = carry ? '0' : static_cast<char>(kept[i] + 1);
    }
    if (carry) kept.insert(kept.begin(), '1');
    const size_t wholeDigits = kept.size() - static_cast<size_t>(decimals);
    std::string out = kept.substr(0, wholeDigits);
    if (decimals > 0) out += "." + kept.substr(wholeDigits);
    const bool isZero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
    if (value < 0.0f && !isZero) out.insert(out.begin(), '-');
    return out;
}

std::string BigNumberConverter::ConvertBigNumber(float number, int decimalCount,
                                                 std::string_view prefix) {
    if (std::isnan(number) || std::isinf(number)) return "";
    if (number > -1000.0f && number < 1000.0f) {
        return std::string(prefix) + FormatFixed(number, 0);
    }
    const int e = Exponent(number);
    for (BigNumberPrefix p : kPrefixes) {
        const int start = static_cast<int>(p);
        if (start > e || e >= start + 3) continue;
        const float v = number / PowerOfTen(start);
        std::string text = std::string(prefix) + FormatFixed(v, decimalCount);
        if (p != BigNumberPrefix::N) text += SuffixOf(p);
        return text;
    }
    return "";
}
