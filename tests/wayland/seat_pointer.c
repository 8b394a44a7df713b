/* Gives the compositor's seat a pointer and holds it until standard input
 * closes. A compositor without input devices (sway headless) offers its
 * clients no pointer at all; with this one in place, the tests move and
 * press the seat's cursor by the compositor's own commands, as a mouse
 * would. Prints "ready" once the seat has it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

static struct wl_seat *seat;
static struct zwlr_virtual_pointer_manager_v1 *manager;

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && seat == NULL) {
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    }
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(int argc, char **argv) {
    const int moving = argc == 4 && strcmp(argv[1], "move") == 0;
    if (argc != 1 && !moving) {
        fprintf(stderr, "usage: seat_pointer [move DX DY]\n");
        return 2;
    }
    struct wl_display *display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "seat_pointer: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (seat == NULL || manager == NULL) {
        fprintf(stderr, "seat_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    if (moving) {
        zwlr_virtual_pointer_v1_motion(pointer, 0, wl_fixed_from_int(atoi(argv[2])),
                                       wl_fixed_from_int(atoi(argv[3])));
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_destroy(pointer);
        wl_display_roundtrip(display);
        return 0;
    }
    wl_display_roundtrip(display);
    puts("ready");
    fflush(stdout);

    while (wl_display_dispatch(display) != -1) {
    }
    (void)pointer;
    return 0;
}
