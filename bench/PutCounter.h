// Counts the images every client of an X server puts (core PutImage and
// MIT-SHM's ShmPutImage) that cover a whole frame of a given size, as the
// server receives them, through the RECORD extension.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace bench {

// The requests as the protocol lays them out (the protocol's headers define a
// BOOL of their own, which the program's types also do).
constexpr unsigned char kPutImage = 72;    // width at byte 12, height at 14
constexpr unsigned char kShmPutImage = 3;  // MIT-SHM's minor: source width at byte 20, height at 22

class PutCounter {
public:
    PutCounter(const std::string& display, int width, int height) : m_width(width), m_height(height)
    {
        m_control = XOpenDisplay(display.c_str());
        m_data = XOpenDisplay(display.c_str());
        int major = 0, event = 0, error = 0;
        if (!m_control || !m_data || !XQueryExtension(m_control, "MIT-SHM", &m_shmOpcode, &event, &error) ||
            !XRecordQueryVersion(m_control, &major, &error)) {
            return;
        }
        XRecordRange* range = XRecordAllocRange();
        range->core_requests.first = range->core_requests.last = kPutImage;
        range->ext_requests.ext_major.first = range->ext_requests.ext_major.last =
            static_cast<unsigned char>(m_shmOpcode);
        range->ext_requests.ext_minor.first = range->ext_requests.ext_minor.last = kShmPutImage;
        XRecordClientSpec clients = XRecordAllClients;
        m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(m_control, False);
        m_ok = m_context && XRecordEnableContextAsync(m_data, m_context, Intercept, reinterpret_cast<XPointer>(this));
    }
    ~PutCounter()
    {
        if (m_context) {
            XRecordDisableContext(m_control, m_context);
            XRecordFreeContext(m_control, m_context);
            XSync(m_control, False);
        }
        if (m_data) {
            XCloseDisplay(m_data);
        }
        if (m_control) {
            XCloseDisplay(m_control);
        }
    }
    PutCounter(const PutCounter&) = delete;
    PutCounter& operator=(const PutCounter&) = delete;

    bool Ok() const { return m_ok; }
    // The whole-frame puts received so far; resets the count.
    int TakeWholeFramePuts()
    {
        XRecordProcessReplies(m_data);
        const int count = m_whole;
        m_whole = 0;
        return count;
    }

private:
    static void Intercept(XPointer self, XRecordInterceptData* data)
    {
        auto* counter = reinterpret_cast<PutCounter*>(self);
        if (data->category == XRecordFromClient && data->data) {
            counter->Count(data->data);
        }
        XRecordFreeData(data);
    }
    void Count(const unsigned char* request)
    {
        const auto at = [&](int offset) {
            std::uint16_t v = 0;
            std::memcpy(&v, request + offset, sizeof v);
            return static_cast<int>(v);
        };
        int w = 0, h = 0;
        if (request[0] == kPutImage) {
            w = at(12);
            h = at(14);
        } else if (request[0] == m_shmOpcode && request[1] == kShmPutImage) {
            w = at(20);
            h = at(22);
        }
        if (w >= m_width && h >= m_height) {
            ++m_whole;
        }
    }

    int m_width, m_height;
    Display* m_control = nullptr;
    Display* m_data = nullptr;
    int m_shmOpcode = -1;
    XRecordContext m_context = 0;
    bool m_ok = false;
    int m_whole = 0;
};

}  // namespace bench
