#include "platform/core/decimaltext.h"

#include <charconv>
#include <cmath>

namespace platform {

std::string roundedDecimalText(const std::string& decimal, int decimals)
{
    if (decimals < 0) decimals = 0;
    bool negative = !decimal.empty() && decimal[0] == '-';
    std::string digits = negative ? decimal.substr(1) : decimal;
    std::size_t dot = digits.find('.');
    std::string ip = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    bool roundUp = static_cast<int>(fp.size()) > decimals && fp[decimals] >= '5';
    if (static_cast<int>(fp.size()) > decimals) fp.resize(decimals);
    else fp.append(decimals - fp.size(), '0');
    std::string all = ip + fp;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[i] == '9') all[i--] = '0';
        if (i < 0) all.insert(0, 1, '1');
        else ++all[i];
    }
    std::string intPart = all.substr(0, all.size() - decimals);
    std::size_t lead = intPart.find_first_not_of('0');
    intPart = lead == std::string::npos ? std::string() : intPart.substr(lead);
    std::string out = intPart.empty() ? "0" : intPart;
    if (decimals > 0) out += "." + all.substr(all.size() - decimals);
    bool zero = all.find_first_not_of('0') == std::string::npos;
    if (negative && !zero) out.insert(0, 1, '-');
    return out;
}

std::string roundedDecimalText(double value, int decimals)
{
    if (!std::isfinite(value)) return value != value ? "nan" : (value < 0 ? "-inf" : "inf");
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return roundedDecimalText(std::string(buf, res.ptr), decimals);
}

}  // namespace platform
