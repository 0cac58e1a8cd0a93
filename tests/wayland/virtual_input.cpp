// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Gives a Wayland compositor's seat a keyboard and a pointer of its own, kept for as long
// as this program runs, and feeds them from commands on standard input, one per line:
//   key NAME...   presses and releases each key in turn; NAME is an xkb keysym name
//                 ("Return", "KP_Enter", "U0663"), "ctrl+NAME" with Control held
//   type TEXT     types each character of TEXT (the rest of the line)
//   move X Y      moves the pointer to (X, Y) of the output layout
//   click         presses and releases the left button
//   sync          prints "ok" once the compositor has handled every command before it
// usage: virtual-input LAYOUT_WIDTH LAYOUT_HEIGHT
//
// One keyboard for the whole session matters: a keyboard made and dropped per key (as a
// tool started per key does) leaves the seat without one in between, and keys get lost.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "virtual-pointer-unstable-v1-client.h"

namespace {

constexpr std::uint32_t KEYMAP_FORMAT_XKB_V1 = 1;
constexpr std::uint32_t PRESSED = 1;
constexpr std::uint32_t RELEASED = 0;
constexpr std::uint32_t BUTTON_LEFT = 0x110;  // BTN_LEFT of linux/input-event-codes.h
// Control is the third of xkb's eight real modifiers in every keymap.
constexpr std::uint32_t CONTROL_MASK = 1U << 2;
// xkb key codes are evdev codes plus 8.
constexpr std::uint32_t XKB_EVDEV_OFFSET = 8;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "virtual-input: %s\n", message.c_str());
    std::exit(1);
}

std::uint32_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

struct Globals {
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t /*version*/) {
    auto& globals = *static_cast<Globals*>(data);
    const std::string_view which = interface;
    if (which == wl_seat_interface.name && globals.seat == nullptr) {
        globals.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (which == zwp_virtual_keyboard_manager_v1_interface.name) {
        globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (which == zwlr_virtual_pointer_manager_v1_interface.name) {
        globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void on_global_remove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener REGISTRY_LISTENER{on_global, on_global_remove};

/// The virtual keyboard. Its keymap holds exactly the keysyms typed so far, one key each
/// at one level, so no key needs Shift; a keysym not yet in it grows it and sends it again.
class Keyboard {
  public:
    Keyboard(zwp_virtual_keyboard_manager_v1& manager, wl_seat& seat)
        : keyboard(zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(&manager, &seat)) {
        code_of(XKB_KEY_Control_L);
    }

    void press(xkb_keysym_t keysym, bool control) {
        const std::uint32_t code = code_of(keysym);
        if (control) zwp_virtual_keyboard_v1_modifiers(keyboard, CONTROL_MASK, 0, 0, 0);
        zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code, PRESSED);
        zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code, RELEASED);
        if (control) zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    }

  private:
    // The evdev code of a keysym's key, adding the key to the keymap if needed.
    std::uint32_t code_of(xkb_keysym_t keysym) {
        for (std::size_t i = 0; i < keysyms.size(); ++i) {
            if (keysyms[i] == keysym) return static_cast<std::uint32_t>(i + 1);
        }
        keysyms.push_back(keysym);
        send_keymap();
        return static_cast<std::uint32_t>(keysyms.size());
    }

    void send_keymap() {
        std::ostringstream text;
        text << "xkb_keymap {\n"
             << "xkb_keycodes \"virtual\" { minimum = 8; maximum = "
             << keysyms.size() + XKB_EVDEV_OFFSET + 1 << ";\n";
        for (std::size_t i = 0; i < keysyms.size(); ++i) {
            text << "  <K" << i + 1 << "> = " << i + 1 + XKB_EVDEV_OFFSET << ";\n";
        }
        text << "};\n"
             << "xkb_types \"virtual\" { include \"complete\" };\n"
             << "xkb_compatibility \"virtual\" { include \"complete\" };\n"
             << "xkb_symbols \"virtual\" {\n";
        for (std::size_t i = 0; i < keysyms.size(); ++i) {
            char keysym[16];
            std::snprintf(keysym, sizeof keysym, "0x%08x", keysyms[i]);
            text << "  key <K" << i + 1 << "> { [ " << keysym << " ] };\n";
        }
        text << "  modifier_map Control { <K1> };\n};\n};\n";

        const std::string keymap = text.str();
        const int fd = memfd_create("virtual-keymap", MFD_CLOEXEC);
        if (fd < 0) fail("memfd_create failed");
        // The compositor reads the keymap as a C string: the size counts the final NUL.
        const auto size = static_cast<ssize_t>(keymap.size() + 1);
        if (write(fd, keymap.c_str(), static_cast<std::size_t>(size)) != size) {
            fail("could not write the keymap");
        }
        zwp_virtual_keyboard_v1_keymap(keyboard, KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
        close(fd);
    }

    zwp_virtual_keyboard_v1* keyboard;
    std::vector<xkb_keysym_t> keysyms;
};

xkb_keysym_t keysym_named(const std::string& name) {
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol) fail("no keysym is named '" + name + "'");
    return keysym;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: virtual-input LAYOUT_WIDTH LAYOUT_HEIGHT\n", stderr);
        return 2;
    }
    const auto extent_x = static_cast<std::uint32_t>(std::stoul(argv[1]));
    const auto extent_y = static_cast<std::uint32_t>(std::stoul(argv[2]));

    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) fail("cannot connect to the Wayland display");
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr) fail("the compositor has no seat");
    if (globals.keyboards == nullptr) fail("the compositor offers no virtual keyboards");
    if (globals.pointers == nullptr) fail("the compositor offers no virtual pointers");

    Keyboard keyboard(*globals.keyboards, *globals.seat);
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    if (wl_display_roundtrip(display) < 0) fail("the compositor refused the devices");

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "key") {
            std::string name;
            while (words >> name) {
                const bool control = name.rfind("ctrl+", 0) == 0;
                keyboard.press(keysym_named(control ? name.substr(5) : name), control);
            }
        } else if (command == "type") {
            const std::string text = line.size() > 5 ? line.substr(5) : std::string();
            for (std::string_view rest = text; !rest.empty();) {
                const xkb_keysym_t keysym = xkb_utf32_to_keysym(calc::next_code_point(rest));
                if (keysym == XKB_KEY_NoSymbol) fail("no keysym types '" + text + "'");
                keyboard.press(keysym, false);
            }
        } else if (command == "move") {
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            if (!(words >> x >> y)) fail("move needs X and Y");
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, extent_x, extent_y);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "click") {
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BUTTON_LEFT, PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BUTTON_LEFT, RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "sync") {
            if (wl_display_roundtrip(display) < 0) fail("lost the compositor");
            std::puts("ok");
            std::fflush(stdout);
        } else if (!command.empty()) {
            fail("unknown command '" + command + "'");
        }
        if (wl_display_flush(display) < 0) fail("lost the compositor");
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
