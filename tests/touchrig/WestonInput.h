/* The input functions of Weston 10 that its compositor library exports but
 * whose header it does not install: a seat of our own, its touch device, and
 * the calls that feed touch into the compositor as a backend does. */
#pragma once

#include <libweston/libweston.h>
#include <libweston/version.h>
#include <time.h>

#if WESTON_VERSION_MAJOR != 10
#error "the touch rig is written against the input functions of Weston 10"
#endif

struct weston_touch_device_ops;

void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec, const char* seat_name);
void weston_seat_release(struct weston_seat* seat);
void weston_seat_init_touch(struct weston_seat* seat);

struct weston_touch_device* weston_touch_create_touch_device(struct weston_touch* touch, const char* syspath,
                                                             void* backend_data,
                                                             const struct weston_touch_device_ops* ops);
void weston_touch_device_destroy(struct weston_touch_device* device);

/* x, y in global compositor coordinates; touch_type WL_TOUCH_DOWN, _MOTION or _UP. */
void notify_touch_normalized(struct weston_touch_device* device, const struct timespec* time, int touch_id, double x,
                             double y, const struct weston_point2d_device_normalized* norm, int touch_type);
void notify_touch_frame(struct weston_touch_device* device);
void notify_touch_cancel(struct weston_touch_device* device);
