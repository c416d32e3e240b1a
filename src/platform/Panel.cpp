/*
 * Runs a modal loop over the window: saves the pixels under the box, draws, then lets `step` judge
 * each message until one ends it.
 */
#include "platform/Panel.h"

#include "platform/NativeWindow.h"
#include "platform/SurfacePatch.h"
#include "platform/Wnd.h"

namespace platform {

MSG RunPanel(CWnd& owner, const RECT& box, const std::function<void(Surface&)>& draw,
             const std::function<PanelStep(const MSG&)>& step)
{
    NativeWindow* native = owner.Native();
    Surface* surface = owner.DrawingSurface();
    if (!native || !surface) {
        return MSG{};
    }
    // Taken before the first draw, or closing would put back the panel itself.
    SavedPixels saved(*surface, box);
    draw(*surface);
    native->Present();
    MSG msg;
    PanelStep last = PanelStep::kKeep;
    while (last != PanelStep::kClose && last != PanelStep::kYield) {
        if (!native->NextMessage(msg, true)) {
            continue;
        }
        last = step(msg);
        if (last == PanelStep::kRedraw) {
            draw(*surface);
            native->Present();
        }
    }
    // Restores only if the window still has the surface the pixels came from.
    if (owner.DrawingSurface() == surface) {
        saved.Restore(*surface);
        native->Present();
    }
    // Posted after the restore, so the window handles it with the panel gone.
    if (last == PanelStep::kYield) {
        owner.PostMessage(msg);
    }
    return msg;
}

}  // namespace platform
