// The menus of the program.
#include "resources/Menus.h"

#include "window/ResourceIds.h"

namespace resources {

// Builds the list anew for each call, so the caller owns the result. The one popup, main, pairs
// each command id with its label, in the order written here.
std::vector<platform::MenuTemplate> Menu(unsigned id)
{
    if (id == IDR_CONTEXTMENU) {
        return {{"main",
                 {{ID_TOLERANCE_HALF, "0.5%"},
                  {ID_TOLERANCE_ONE, "1%"},
                  {ID_MODE_POINT, "Point"},
                  {ID_MODE_LINE, "Line"},
                  {ID_CLEAR, "Clear"},
                  {ID_RESULTS, "Results"},
                  {ID_MEASURE, "Measure"},
                  {ID_COVERAGE, "Coverage"}}}};
    }
    return {};
}

}  // namespace resources
