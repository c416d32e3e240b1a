/*
 * Builds a physical size from millimetres and pixels, or leaves it unknown, and reads a size from
 * text. Both ways in share the same range test.
 */
#include "measure/PhysicalSize.h"

#include <cmath>

#include "measure/Number.h"

namespace measure {

namespace {

bool Plausible(double mm)
{
    return std::isfinite(mm) && mm > 0 && mm <= kMaxMillimetres;
}

}  // namespace

PhysicalSize PhysicalSize::FromMillimetres(Millimetres size, int widthPx, int heightPx)
{
    PhysicalSize result;
    // Pixel counts are tested before they divide; a refused size keeps the default scale.
    if (!Plausible(size.width) || !Plausible(size.height) || widthPx <= 0 || heightPx <= 0) {
        return result;
    }
    const double x = size.width / widthPx;
    const double y = size.height / heightPx;
    const double aspect = x / y;
    // 344 x 193 mm at 1920 x 1080 gives about 1.003 and is taken; at 1024 x 768 it gives about
    // 1.34 and is refused.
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
    // A second 'x' stays in the height's text and makes it fail.
    const std::optional<double> width = ParseNumber(text.substr(0, x), NumberForm::Plain);
    const std::optional<double> height = ParseNumber(text.substr(x + 1), NumberForm::Plain);
    if (!width || !height || !Plausible(*width) || !Plausible(*height)) {
        return std::nullopt;
    }
    return Millimetres{*width, *height};
}

}  // namespace measure
