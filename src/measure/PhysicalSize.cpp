#include "measure/PhysicalSize.h"

#include <charconv>
#include <cmath>

namespace measure {

namespace {

bool Plausible(double mm)
{
    return std::isfinite(mm) && mm > 0 && mm <= kMaxMillimetres;
}

// A whole text as one number, nothing when anything is left over.
std::optional<double> Number(std::string_view text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

PhysicalSize PhysicalSize::FromMillimetres(Millimetres size, int widthPx, int heightPx)
{
    PhysicalSize result;
    if (!Plausible(size.width) || !Plausible(size.height) || widthPx <= 0 || heightPx <= 0) {
        return result;
    }
    const double x = size.width / widthPx;
    const double y = size.height / heightPx;
    const double aspect = x / y;
    if (aspect > kMaxPixelAspect || aspect < 1.0 / kMaxPixelAspect) {
        return result;
    }
    result.m_known = true;
    result.m_widthMm = size.width;
    result.m_heightMm = size.height;
    result.m_mmPerPixelX = x;
    result.m_mmPerPixelY = y;
    return result;
}

std::optional<Millimetres> PhysicalSize::Size() const
{
    if (!m_known) {
        return std::nullopt;
    }
    return Millimetres{m_widthMm, m_heightMm};
}

std::optional<Millimetres> ParsePanelSize(std::string_view text)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<double> width = Number(text.substr(0, x));
    const std::optional<double> height = Number(text.substr(x + 1));
    if (!width || !height || !Plausible(*width) || !Plausible(*height)) {
        return std::nullopt;
    }
    return Millimetres{*width, *height};
}

}  // namespace measure
