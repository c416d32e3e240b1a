// The one place where SDL events become messages for the program: keys, mouse
// buttons with their double clicks, pointer motion, touch contacts (through the
// ContactTracker), display changes and the window's own events.
#pragma once

#include <SDL.h>

#include <deque>

#include "platform/Types.h"
#include "platform/sdl/Contacts.h"

namespace platform::sdl {

class SdlWindow;

// The fingers SDL has down on a device now; nothing while finger events still
// wait in its queue (its state is then ahead of the events handed out) or when
// it knows no such device (events pushed by hand).
std::optional<std::vector<SDL_FingerID>> SdlFingersDown(SDL_TouchID device);

class EventTranslator {
public:
    explicit EventTranslator(ContactTracker::FingersDown fingersDown = SdlFingersDown)
        : m_contacts(std::move(fingersDown))
    {
    }

    // Appends the messages one event carries for the window `frame` describes.
    // The window's own events (exposure, size, close) are the window's: TranslateEvent.
    void Translate(const SDL_Event& event, const WindowFrame& frame, std::deque<MSG>& out);

    ContactTracker& Contacts() { return m_contacts; }

private:
    bool Button(const SDL_MouseButtonEvent& e, MSG& msg);
    bool Motion(const SDL_MouseMotionEvent& e, MSG& msg);
    bool DoubleClick(CPoint at, Uint8 clicks);

    // Buttons held after the latest button event. SDL's own state is that of the
    // latest event queued, not of the one being handled, so it is kept here.
    Uint32 m_buttons = 0;
    // The last left press that a second one may make a double click of.
    struct Press {
        bool valid = false;
        CPoint at;  // client pixels
    } m_press;
    ContactTracker m_contacts;
};

// What the translation needs to know of `window`. The screen's density and the
// double-click time are looked up only `forDoubleTap`, a finger landing.
WindowFrame FrameOf(const SdlWindow& window, bool forDoubleTap);

// One event for `window`, its messages appended to `out`.
void TranslateEvent(const SDL_Event& event, SdlWindow& window, EventTranslator& translator, std::deque<MSG>& out);

// Counts the input events SDL is offered (an event watch), so that those its
// full queue dropped can be told (platform::InputEventsLost); once, as SDL starts.
void CountInputEvents();
// Counts an event the program took from SDL's queue.
void InputTaken(const SDL_Event& event);

// SDL's event filter: whether an event is worth queueing.
int KeepEvent(void*, SDL_Event* event);

}  // namespace platform::sdl
