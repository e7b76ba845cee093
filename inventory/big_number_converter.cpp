#include "inventory/big_number_converter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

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

// The single-precision base-10 logarithm truncated: numbers just under a power of ten whose
// logarithm rounds up to it already take the next suffix (999999.9 shows 1.00M, 999999 still
// 1000.00K). Only an exact power of ten whose logarithm came out a hair low is lifted.
int Exponent(float number) {
    const float logarithm = std::log10(number);
    if (std::isnan(logarithm)) return 0;
    int e = static_cast<int>(logarithm);
    if (number > 0.0f && PowerOfTen(e + 1) == number) ++e;
    return e;
}

}  // namespace

const char* BigNumberConverter::SuffixOf(BigNumberPrefix prefix) {
    switch (prefix) {
        case BigNumberPrefix::N:
            return "N";
        case BigNumberPrefix::K:
            return "K";
        case BigNumberPrefix::M:
            return "M";
        case BigNumberPrefix::B:
            return "B";
        case BigNumberPrefix::T:
            return "T";
        case BigNumberPrefix::Qa:
            return "Qa";
        case BigNumberPrefix::Qi:
            return "Qi";
        case BigNumberPrefix::Sex:
            return "Sex";
        case BigNumberPrefix::Sep:
            return "Sep";
        case BigNumberPrefix::Oct:
            return "Oct";
        case BigNumberPrefix::Non:
            return "Non";
    }
    return "";
}

std::string BigNumberConverter::FormatFixed(float value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    if (!std::isfinite(value)) return "";
    // The exact binary value in decimals; 160 of them cover every float, so the digit after the
    // last kept one decides the rounding without any earlier rounding in the way. to_chars gives
    // the same digits as printf's "%.160f" several times faster (labels refresh on every kill).
    // Everything happens in stack buffers: no allocation.
    std::array<char, 256> exact{};
    const auto [end, error] =
        std::to_chars(exact.data(), exact.data() + exact.size() - 1,
                      static_cast<double>(std::fabs(value)), std::chars_format::fixed, 160);
    if (error != std::errc()) return "";
    *end = '\0';
    const char* point = std::strchr(exact.data(), '.');
    const auto wholeDigits = static_cast<size_t>(point - exact.data());
    // Whole digits and kept decimals, with room for a carry into a new leading digit.
    std::array<char, 256> kept{};
    size_t count = 0;
    kept[count++] = '0';
    for (size_t i = 0; i < wholeDigits; ++i) kept[count++] = exact[i];
    for (int i = 0; i < decimals; ++i) kept[count++] = point[1 + i];
    bool carry = point[1 + decimals] >= '5';
    for (size_t i = count; carry && i-- > 0;) {
        carry = kept[i] == '9';
        kept[i] = carry ? '0' : static_cast<char>(kept[i] + 1);
    }
    // The spare leading digit goes unless the carry used it; to_chars gives at least one whole
    // digit.
    const size_t first = kept[0] == '0' ? 1 : 0;
    const size_t integerEnd = count - static_cast<size_t>(decimals);
    bool isZero = true;
    for (size_t i = 0; i < count; ++i) isZero = isZero && kept[i] == '0';

    std::array<char, 256> out{};
    size_t n = 0;
    if (value < 0.0f && !isZero) out[n++] = '-';
    for (size_t i = first; i < integerEnd; ++i) out[n++] = kept[i];
    if (decimals > 0) {
        out[n++] = '.';
        for (size_t i = integerEnd; i < count; ++i) out[n++] = kept[i];
    }
    return {out.data(), n};
}

std::string BigNumberConverter::ConvertBigNumber(float number, int decimalCount,
                                                 std::string_view prefix) {
    if (std::isnan(number) || std::isinf(number)) return "";
    if (number > -1000.0f && number < 1000.0f) {
        std::string text(prefix);
        text += FormatFixed(number, 0);
        return text;
    }
    const int e = Exponent(number);
    for (BigNumberPrefix p : kPrefixes) {
        const int start = static_cast<int>(p);
        if (start > e || e >= start + 3) continue;
        const float v = number / PowerOfTen(start);
        std::string text(prefix);
        text += FormatFixed(v, decimalCount);
        if (p != BigNumberPrefix::N) text += SuffixOf(p);
        return text;
    }
    return "";
}
