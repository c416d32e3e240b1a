/* A compositor module for the tests: it gives Weston a seat with one touch
 * device and injects multi-touch read from a line protocol on a UNIX socket,
 * so that a program under test receives real touch from a real compositor.
 *
 * Environment, read once at start-up:
 *   TOUCHRIG_SOCKET  path of the socket to listen on (required)
 *   TOUCHRIG_HEADS   extra outputs to create, names separated by commas; each
 *                    takes its size from an [output] section of weston.ini
 *
 * Commands, one a line, handled in order (X, Y global compositor coordinates,
 * fractions allowed; ID any integer contact id):
 *   down ID X Y | motion ID X Y | up ID | frame | cancel
 *   ping              answered "pong" once every command before it is handled
 *   display           "display :N", the X display XWayland listens on, or "display none"
 *   outputs           one "output NAME X Y W H" line an output, then "end"
 *   pixels X Y W H    "pixels W H" and W * H native-endian 0x00RRGGBB words
 *   watch X Y RRGGBB  "seen NS" at the first commit that shows that colour at
 *                     (X, Y) in the surface there; NS is CLOCK_MONOTONIC in ns
 * A line that cannot be handled is answered with "error ..." and a reason. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <libweston/windowed-output-api.h>

#include "TouchRig.h"
#include "WestonInput.h"

static void rig_close_client(struct rig_client* client)
{
    rig_stop_watch(client);
    wl_list_remove(&client->link);
    wl_event_source_remove(client->source);
    close(client->fd);
    free(client);
}

/* Sends the whole of `size` bytes; the socket is non-blocking, so a large
 * answer waits for the reader while the compositor holds still. */
bool rig_send(struct rig_client* client, const void* data, size_t size)
{
    const char* bytes = data;
    while (size > 0) {
        ssize_t n = write(client->fd, bytes, size);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            struct timespec pause = {0, 100000};
            nanosleep(&pause, NULL);
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= (size_t)n;
    }
    return true;
}

bool rig_reply(struct rig_client* client, const char* text)
{
    return rig_send(client, text, strlen(text));
}

static void rig_touch(struct rig* rig, int type, int id, double x, double y)
{
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_touch_normalized(rig->device, &now, id, x, y, NULL, type);
}

/* Weston 10's own cancel reaches only its internal grabs: the focused client's
 * touch objects get wl_touch.cancel from here, and the seat forgets its
 * contacts so that the next touch finds its surface afresh. */
static void rig_cancel(struct rig* rig)
{
    struct weston_touch* touch = rig->seat.touch_state;
    struct wl_resource* resource;
    wl_resource_for_each(resource, &touch->focus_resource_list)
    {
        wl_touch_send_cancel(resource);
    }
    notify_touch_cancel(rig->device);
    touch->num_tp = 0;
    weston_touch_set_focus(touch, NULL);
}

static void rig_outputs(struct rig_client* client)
{
    struct weston_output* output;
    char line[256];
    wl_list_for_each(output, &client->rig->compositor->output_list, link)
    {
        snprintf(line, sizeof line, "output %s %d %d %d %d\n", output->name, output->x, output->y, output->width,
                 output->height);
        rig_reply(client, line);
    }
    rig_reply(client, "end\n");
}

static void rig_display(struct rig_client* client)
{
    /* Weston's XWayland launcher sets DISPLAY in the compositor's environment
     * once it has taken a display number. */
    const char* display = getenv("DISPLAY");
    char line[128];
    snprintf(line, sizeof line, "display %s\n", display && *display ? display : "none");
    rig_reply(client, line);
}

static void rig_handle_line(struct rig_client* client, const char* line)
{
    struct rig* rig = client->rig;
    char word[16] = "";
    int id, w, h, end = 0;
    double x, y;
    unsigned colour;
    sscanf(line, "%15s", word);
    if (sscanf(line, "down %d %lf %lf %n", &id, &x, &y, &end) == 3 && line[end] == '\0') {
        rig_touch(rig, WL_TOUCH_DOWN, id, x, y);
    } else if (sscanf(line, "motion %d %lf %lf %n", &id, &x, &y, &end) == 3 && line[end] == '\0') {
        rig_touch(rig, WL_TOUCH_MOTION, id, x, y);
    } else if (sscanf(line, "up %d %n", &id, &end) == 1 && line[end] == '\0') {
        rig_touch(rig, WL_TOUCH_UP, id, 0, 0);
    } else if (strcmp(line, "frame") == 0) {
        notify_touch_frame(rig->device);
    } else if (strcmp(line, "cancel") == 0) {
        rig_cancel(rig);
    } else if (strcmp(line, "ping") == 0) {
        rig_reply(client, "pong\n");
    } else if (strcmp(line, "display") == 0) {
        rig_display(client);
    } else if (strcmp(line, "outputs") == 0) {
        rig_outputs(client);
    } else if (sscanf(line, "pixels %lf %lf %d %d %n", &x, &y, &w, &h, &end) == 4 && line[end] == '\0') {
        rig_pixels(client, (int)x, (int)y, w, h);
    } else if (sscanf(line, "watch %lf %lf %x %n", &x, &y, &colour, &end) == 3 && line[end] == '\0') {
        rig_watch(client, (int)x, (int)y, colour);
    } else {
        char reply[600];
        snprintf(reply, sizeof reply, "error cannot handle \"%.500s\"\n", line);
        rig_reply(client, reply);
    }
}

static int rig_client_readable(int fd, uint32_t mask, void* data)
{
    struct rig_client* client = data;
    ssize_t n = read(fd, client->buffer + client->used, sizeof client->buffer - client->used);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR) || (mask & (WL_EVENT_HANGUP | WL_EVENT_ERROR))) {
        rig_close_client(client);
        return 0;
    }
    if (n < 0) {
        return 0;
    }
    client->used += (size_t)n;
    char* start = client->buffer;
    char* newline;
    while ((newline = memchr(start, '\n', client->used - (size_t)(start - client->buffer)))) {
        *newline = '\0';
        rig_handle_line(client, start);
        start = newline + 1;
    }
    client->used -= (size_t)(start - client->buffer);
    memmove(client->buffer, start, client->used);
    if (client->used == sizeof client->buffer) {
        rig_reply(client, "error line too long\n");
        rig_close_client(client);
    }
    return 0;
}

static int rig_accept(int fd, uint32_t mask, void* data)
{
    struct rig* rig = data;
    (void)mask;
    int clientFd = accept4(fd, NULL, NULL, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (clientFd < 0) {
        return 0;
    }
    struct rig_client* client = calloc(1, sizeof *client);
    client->rig = rig;
    client->fd = clientFd;
    client->source = wl_event_loop_add_fd(wl_display_get_event_loop(rig->compositor->wl_display), clientFd,
                                          WL_EVENT_READABLE, rig_client_readable, client);
    wl_list_insert(&rig->clients, &client->link);
    return 0;
}

static bool rig_listen(struct rig* rig, const char* path)
{
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    if (strlen(path) >= sizeof address.sun_path) {
        weston_log("touch rig: socket path too long: %s\n", path);
        return false;
    }
    strcpy(address.sun_path, path);
    rig->listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    unlink(path);
    if (rig->listen_fd < 0 || bind(rig->listen_fd, (struct sockaddr*)&address, sizeof address) != 0 ||
        listen(rig->listen_fd, 8) != 0) {
        weston_log("touch rig: cannot listen on %s: %s\n", path, strerror(errno));
        return false;
    }
    rig->socket_path = strdup(path);
    rig->listen_source = wl_event_loop_add_fd(wl_display_get_event_loop(rig->compositor->wl_display), rig->listen_fd,
                                              WL_EVENT_READABLE, rig_accept, rig);
    return true;
}

static bool rig_create_heads(struct rig* rig, const char* names)
{
    const struct weston_windowed_output_api* api = weston_windowed_output_get_api(rig->compositor);
    if (!api) {
        weston_log("touch rig: this backend cannot add outputs\n");
        return false;
    }
    char* list = strdup(names);
    bool ok = true;
    for (char* name = strtok(list, ","); name && ok; name = strtok(NULL, ",")) {
        ok = api->create_head(rig->compositor, name) == 0;
    }
    free(list);
    return ok;
}

static void rig_destroy(struct wl_listener* listener, void* data)
{
    struct rig* rig = wl_container_of(listener, rig, destroy_listener);
    struct rig_client* client;
    struct rig_client* next;
    (void)data;
    wl_list_for_each_safe(client, next, &rig->clients, link)
    {
        rig_close_client(client);
    }
    wl_event_source_remove(rig->listen_source);
    close(rig->listen_fd);
    unlink(rig->socket_path);
    free(rig->socket_path);
    weston_touch_device_destroy(rig->device);
    weston_seat_release(&rig->seat);
    free(rig);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[])
{
    (void)argc;
    (void)argv;
    const char* path = getenv("TOUCHRIG_SOCKET");
    const char* heads = getenv("TOUCHRIG_HEADS");
    if (!path) {
        weston_log("touch rig: TOUCHRIG_SOCKET names no socket\n");
        return -1;
    }
    struct rig* rig = calloc(1, sizeof *rig);
    rig->compositor = compositor;
    wl_list_init(&rig->clients);
    weston_seat_init(&rig->seat, compositor, "touch-rig");
    weston_seat_init_touch(&rig->seat);
    rig->device = weston_touch_create_touch_device(rig->seat.touch_state, "/touch-rig/touch0", NULL, NULL);
    if (!rig->device || !rig_listen(rig, path) || (heads && *heads && !rig_create_heads(rig, heads))) {
        return -1;
    }
    rig->destroy_listener.notify = rig_destroy;
    wl_signal_add(&compositor->destroy_signal, &rig->destroy_listener);
    weston_log("touch rig: listening on %s\n", path);
    return 0;
}
