/* The touch rig module's state, shared by its command handlers. */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include <libweston/libweston.h>

struct rig {
    struct weston_compositor* compositor;
    struct weston_seat seat;
    struct weston_touch_device* device;
    int listen_fd;
    char* socket_path;
    struct wl_event_source* listen_source;
    struct wl_list clients; /* struct rig_client::link */
    struct wl_listener destroy_listener;
};

/* One connection on the rig's socket, with its unfinished line and at most
 * one pending watch. */
struct rig_client {
    struct rig* rig;
    int fd;
    struct wl_event_source* source;
    struct wl_list link;
    char buffer[4096];
    size_t used;

    struct weston_surface* watched;
    int watch_x, watch_y;  /* surface pixels */
    uint32_t watch_colour; /* 0x00RRGGBB */
    struct wl_listener commit_listener;
    struct wl_listener surface_destroy_listener;
};

bool rig_send(struct rig_client* client, const void* data, size_t size);
bool rig_reply(struct rig_client* client, const char* text);

/* Answers with the composited pixels of the output holding the rectangle. */
void rig_pixels(struct rig_client* client, int x, int y, int width, int height);
/* Answers once the surface at global (x, y) shows `colour` there. */
void rig_watch(struct rig_client* client, int x, int y, uint32_t colour);
void rig_stop_watch(struct rig_client* client);
