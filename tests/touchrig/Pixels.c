/* Reading pixels back inside the compositor: an output's composited frame
 * (what a screen would show, pixman renderer only), and a surface's committed
 * contents, watched commit by commit, for timing when a pixel reaches it. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "TouchRig.h"

/* Serves two requests: a one-off copy of a rectangle from an output, finished within the call, and
   a wait for one surface pixel to take a colour. The wait's state lives in the rig_client:
   rig_watch stores surface, position and colour and links two listeners, and each commit then
   tests the pixel again until it matches, the surface is destroyed or the watch is replaced. A
   non-null client->watched means both listeners are linked; rig_stop_watch undoes both together. */
static struct weston_output* rig_output_holding(struct weston_compositor* compositor, int x, int y, int width,
                                                int height)
{
    struct weston_output* output;
    wl_list_for_each(output, &compositor->output_list, link)
    {
        /* The rectangle must fit in one output, far edges included: on an output at x 640, 640
           wide, x 1270 with width 10 fits (1280 <= 1280), width 11 does not. */
        if (x >= output->x && y >= output->y && x + width <= output->x + output->width &&
            y + height <= output->y + output->height) {
            return output;
        }
    }
    return NULL;
}

void rig_pixels(struct rig_client* client, int x, int y, int width, int height)
{
    struct weston_compositor* compositor = client->rig->compositor;
    /* Sizes are tested first, since a negative one would turn huge in the size_t product below. */
    struct weston_output* output = width > 0 && height > 0 ? rig_output_holding(compositor, x, y, width, height) : NULL;
    if (!output) {
        rig_reply(client, "error no output holds that rectangle\n");
        return;
    }
    size_t count = (size_t)width * (size_t)height;
    uint32_t* pixels = malloc(count * sizeof *pixels);
    /* The renderer counts from the output's own corner: global x 700 on an output at 640 is read
       at 60. */
    if (!pixels ||
        compositor->renderer->read_pixels(output, PIXMAN_a8r8g8b8, pixels, (uint32_t)(x - output->x),
                                          (uint32_t)(y - output->y), (uint32_t)width, (uint32_t)height) != 0) {
        free(pixels);
        rig_reply(client, "error the renderer cannot read pixels (start weston with --use-pixman)\n");
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        pixels[i] &= 0xFFFFFF;
    }
    char header[64];
    snprintf(header, sizeof header, "pixels %d %d\n", width, height);
    rig_reply(client, header);
    rig_send(client, pixels, count * sizeof *pixels);
    free(pixels);
}

static long long rig_now_ns(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

/* The surface's committed pixel, 0x00RRGGBB, or a value no colour has. */
static uint32_t rig_surface_pixel(struct weston_surface* surface, int x, int y)
{
    uint32_t abgr = 0;
    if (weston_surface_copy_content(surface, &abgr, sizeof abgr, x, y, 1, 1) != 0) {
        return 0xFFFFFFFF;
    }
    /* Swaps red and blue: 0xFF332211 becomes 0x112233, with alpha dropped. */
    return ((abgr & 0xFF) << 16) | (abgr & 0xFF00) | ((abgr >> 16) & 0xFF);
}

static bool rig_check_watch(struct rig_client* client)
{
    /* A failed read gives 0xFFFFFFFF, which cannot match because the watched colour is cut to 24
       bits. */
    if (rig_surface_pixel(client->watched, client->watch_x, client->watch_y) != client->watch_colour) {
        return false;
    }
    char line[64];
    snprintf(line, sizeof line, "seen %lld\n", rig_now_ns());
    /* Unlinking on the first match keeps later commits from sending a second "seen". */
    rig_stop_watch(client);
    rig_reply(client, line);
    return true;
}

static void rig_surface_committed(struct wl_listener* listener, void* data)
{
    struct rig_client* client = wl_container_of(listener, client, commit_listener);
    (void)data;
    rig_check_watch(client);
}

static void rig_surface_destroyed(struct wl_listener* listener, void* data)
{
    struct rig_client* client = wl_container_of(listener, client, surface_destroy_listener);
    (void)data;
    rig_stop_watch(client);
    rig_reply(client, "error the watched surface went away\n");
}

/* Does nothing when no watch is set, so it can be called at any time; it must run before the
   client is freed, as the surface's signals point into it. */
void rig_stop_watch(struct rig_client* client)
{
    if (client->watched) {
        wl_list_remove(&client->commit_listener.link);
        wl_list_remove(&client->surface_destroy_listener.link);
        client->watched = NULL;
    }
}

void rig_watch(struct rig_client* client, int x, int y, uint32_t colour)
{
    wl_fixed_t sx, sy;
    /* Linking a listener that is still in a list would corrupt that list, so the old watch goes
       first, even if no new surface is found. */
    rig_stop_watch(client);
    struct weston_view* view =
        weston_compositor_pick_view(client->rig->compositor, wl_fixed_from_int(x), wl_fixed_from_int(y), &sx, &sy);
    if (!view) {
        rig_reply(client, "error no surface there\n");
        return;
    }
    client->watched = view->surface;
    client->watch_x = wl_fixed_to_int(sx);
    client->watch_y = wl_fixed_to_int(sy);
    client->watch_colour = colour & 0xFFFFFF;
    client->commit_listener.notify = rig_surface_committed;
    wl_signal_add(&view->surface->commit_signal, &client->commit_listener);
    client->surface_destroy_listener.notify = rig_surface_destroyed;
    wl_signal_add(&view->surface->destroy_signal, &client->surface_destroy_listener);
    /* The colour may already be there with no further commit to come; this test follows the
       linking because a match unlinks both listeners. */
    rig_check_watch(client);
}
