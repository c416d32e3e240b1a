// What the screen layer needs of X11 that SDL does not offer: RandR monitors,
// read fresh at every call, and notice of their changes.
#pragma once

#include <vector>

#include "platform/Screens.h"

struct SDL_Window;
struct SDL_SysWMmsg;
typedef struct _XDisplay Display;

namespace platform::sdl {

// Lets a failed X request pass without ending the process. Called before SDL
// starts, so that the handler SDL chains to and puts back when it quits is this one.
void IgnoreXErrors();

// A broken connection to the X server, SDL's or ours, ends the program as a
// lost display (EndForLostDisplay) rather than with the X library's status 1.
// Called once SDL is up, so that no handler SDL sets replaces it.
void EndOnLostX11Connection();

// Opens the screen layer's own connection to the X server.
void OpenX11();
void CloseX11();
// That connection; null when SDL does not run on X or it is closed.
Display* X11Connection();

// The RandR monitors, primary first as the server lists them; false when the
// server cannot tell (no connection, no RandR 1.5), and then `screens` is left alone.
bool ReadX11Monitors(std::vector<ScreenInfo>& screens);

// Asks the server to tell `window`'s connection of every change to the screens.
void WatchDisplayChanges(SDL_Window* window);
// Whether a raw window-system event is such a change.
bool IsDisplayChange(const SDL_SysWMmsg& msg);
// Whether a raw window-system event says that the watched window was destroyed
// (by another client: the program's own window goes only after its loop ends).
bool IsWindowDestroyed(const SDL_SysWMmsg& msg);

}  // namespace platform::sdl
