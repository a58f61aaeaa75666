// Real pointer and keyboard input for the end-to-end checks on a wlroots
// compositor: one virtual pointer and one virtual keyboard, made once and
// kept for the whole session, since a device that goes away takes the
// seat's pointer (and any drag under way) with it.
//
//   jettora-wayland-input WIDTH HEIGHT
//
// WIDTH and HEIGHT are the compositor's layout size in pixels. Commands come
// one a line on standard input:
//
//   move X Y                the pointer to layout pixel X, Y
//   press [BUTTON]          left (the default), middle or right
//   release [BUTTON]
//   click [BUTTON]
//   key NAME[+NAME...]      presses the keys in order, releases them in
//                           reverse: "key space", "key alt+F4"; a name is an
//                           xkb keysym name, or alt, ctrl, shift, super
//
// "ready" is printed once both devices exist, and then one line per command,
// "ok" once the compositor has taken its events, or "error: ..." for a
// command it does not know. A fault of the connection ends the program with
// status 1.

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Die(const std::string& Message)
{
    std::cerr << "jettora-wayland-input: " << Message << std::endl;
    std::exit(1);
}

template <typename T, void (*Destroy)(T*)>
struct TDeleter {
    void operator()(T* Object) const { Destroy(Object); }
};
template <typename T, void (*Destroy)(T*)>
using TOwned = std::unique_ptr<T, TDeleter<T, Destroy>>;

using TDisplay = TOwned<wl_display, wl_display_disconnect>;
using TRegistry = TOwned<wl_registry, wl_registry_destroy>;
using TSeat = TOwned<wl_seat, wl_seat_destroy>;
using TPointerManager = TOwned<zwlr_virtual_pointer_manager_v1, zwlr_virtual_pointer_manager_v1_destroy>;
using TPointer = TOwned<zwlr_virtual_pointer_v1, zwlr_virtual_pointer_v1_destroy>;
using TKeyboardManager = TOwned<zwp_virtual_keyboard_manager_v1, zwp_virtual_keyboard_manager_v1_destroy>;
using TKeyboard = TOwned<zwp_virtual_keyboard_v1, zwp_virtual_keyboard_v1_destroy>;
using TXkbContext = TOwned<xkb_context, xkb_context_unref>;
using TXkbKeymap = TOwned<xkb_keymap, xkb_keymap_unref>;
using TXkbState = TOwned<xkb_state, xkb_state_unref>;

struct TGlobals {
    TSeat Seat;
    TPointerManager PointerManager;
    TKeyboardManager KeyboardManager;
};

void RegistryGlobal(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t)
{
    auto* Globals = static_cast<TGlobals*>(Data);
    const std::string Is = Interface;
    // Version 1 of each is all these requests need.
    if (Is == wl_seat_interface.name && !Globals->Seat)
        Globals->Seat.reset(static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1)));
    else if (Is == zwlr_virtual_pointer_manager_v1_interface.name)
        Globals->PointerManager.reset(static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(Registry, Name, &zwlr_virtual_pointer_manager_v1_interface, 1)));
    else if (Is == zwp_virtual_keyboard_manager_v1_interface.name)
        Globals->KeyboardManager.reset(static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(Registry, Name, &zwp_virtual_keyboard_manager_v1_interface, 1)));
}

void RegistryGlobalRemove(void*, wl_registry*, uint32_t) { }

const wl_registry_listener RegistryListener = { RegistryGlobal, RegistryGlobalRemove };

uint32_t NowMs()
{
    timespec Now {};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<uint32_t>(Now.tv_sec * 1000 + Now.tv_nsec / 1000000);
}

class TSession {
public:
    TSession(uint32_t OutputWidth, uint32_t OutputHeight)
        : Width(OutputWidth)
        , Height(OutputHeight)
    {
        Display.reset(wl_display_connect(nullptr));
        if (!Display)
            Die(std::string("cannot connect to the Wayland display ")
                + (std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "(WAYLAND_DISPLAY is not set)")
                + ": " + std::strerror(errno));
        Registry.reset(wl_display_get_registry(Display.get()));
        wl_registry_add_listener(Registry.get(), &RegistryListener, &Globals);
        Sync();
        if (!Globals.Seat)
            Die("the compositor offers no seat");
        if (!Globals.PointerManager)
            Die("the compositor offers no zwlr_virtual_pointer_manager_v1");
        if (!Globals.KeyboardManager)
            Die("the compositor offers no zwp_virtual_keyboard_manager_v1");

        Pointer.reset(zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
            Globals.PointerManager.get(), Globals.Seat.get()));
        Keyboard.reset(zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
            Globals.KeyboardManager.get(), Globals.Seat.get()));
        SendKeymap();
        Sync();
    }

    ~TSession()
    {
        Keyboard.reset();
        Pointer.reset();
        if (Display)
            wl_display_roundtrip(Display.get());
    }

    // Returns an empty string, or what is wrong with the command.
    std::string Run(const std::string& Line)
    {
        std::istringstream In(Line);
        std::string Verb;
        In >> Verb;
        std::vector<std::string> Args;
        for (std::string Arg; In >> Arg;)
            Args.push_back(Arg);

        if (Verb == "move" && Args.size() == 2) {
            const auto X = Number(Args[0]), Y = Number(Args[1]);
            if (!X || !Y || *X >= Width || *Y >= Height)
                return "move needs a pixel inside " + std::to_string(Width) + "x" + std::to_string(Height);
            // Aim at the pixel's centre: the compositor scales the position
            // back to the layout in floating point, and a position a hair
            // short of a pixel's edge would land on the pixel before.
            zwlr_virtual_pointer_v1_motion_absolute(Pointer.get(), NowMs(), 2 * *X + 1, 2 * *Y + 1, 2 * Width, 2 * Height);
            zwlr_virtual_pointer_v1_frame(Pointer.get());
        } else if ((Verb == "press" || Verb == "release" || Verb == "click") && Args.size() <= 1) {
            const auto Button = ButtonCode(Args.empty() ? "left" : Args[0]);
            if (!Button)
                return "no button " + Args[0];
            if (Verb != "release")
                SendButton(*Button, WL_POINTER_BUTTON_STATE_PRESSED);
            if (Verb != "press")
                SendButton(*Button, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (Verb == "key" && Args.size() == 1) {
            std::vector<xkb_keycode_t> Keys;
            std::string Name;
            for (std::istringstream Names(Args[0]); std::getline(Names, Name, '+');) {
                const auto Key = KeyCode(Name);
                if (!Key)
                    return "no key " + Name + " in the keymap";
                Keys.push_back(*Key);
            }
            for (const auto Key : Keys)
                SendKey(Key, XKB_KEY_DOWN);
            for (auto Key = Keys.rbegin(); Key != Keys.rend(); ++Key)
                SendKey(*Key, XKB_KEY_UP);
        } else {
            return "unknown command: " + Line;
        }
        Sync();
        return "";
    }

private:
    void Sync()
    {
        if (wl_display_roundtrip(Display.get()) < 0)
            Die(std::string("the compositor ended the connection: ") + std::strerror(wl_display_get_error(Display.get())));
    }

    static std::optional<uint32_t> Number(const std::string& Text)
    {
        char* End = nullptr;
        errno = 0;
        const unsigned long Value = std::strtoul(Text.c_str(), &End, 10);
        if (Text.empty() || Text[0] == '-' || *End || errno || Value > UINT32_MAX / 4)
            return std::nullopt;
        return static_cast<uint32_t>(Value);
    }

    static std::optional<uint32_t> ButtonCode(const std::string& Name)
    {
        static const std::map<std::string, uint32_t> Buttons = {
            { "left", BTN_LEFT }, { "middle", BTN_MIDDLE }, { "right", BTN_RIGHT } };
        const auto Found = Buttons.find(Name);
        return Found == Buttons.end() ? std::nullopt : std::optional(Found->second);
    }

    void SendButton(uint32_t Button, wl_pointer_button_state Pressed)
    {
        zwlr_virtual_pointer_v1_button(Pointer.get(), NowMs(), Button, Pressed);
        zwlr_virtual_pointer_v1_frame(Pointer.get());
    }

    // A US layout of its own, so that the names mean the same keys whatever
    // the compositor or the environment would pick.
    void SendKeymap()
    {
        Xkb.reset(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        if (!Xkb)
            Die("cannot start xkbcommon");
        const xkb_rule_names Names = { "evdev", "pc105", "us", "", "" };
        Keymap.reset(xkb_keymap_new_from_names(Xkb.get(), &Names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!Keymap)
            Die("cannot compile a US keymap (is xkb-data installed?)");
        State.reset(xkb_state_new(Keymap.get()));
        std::unique_ptr<char, decltype(&std::free)> Text(
            xkb_keymap_get_as_string(Keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
        if (!Text || !State)
            Die("cannot write out the keymap");
        // The compositor maps the file; the size counts the closing NUL.
        const size_t Size = std::strlen(Text.get()) + 1;
        const int Fd = memfd_create("jettora-keymap", MFD_CLOEXEC);
        if (Fd < 0)
            Die(std::string("cannot make the keymap's file: ") + std::strerror(errno));
        for (size_t Done = 0; Done < Size;) {
            const ssize_t Wrote = write(Fd, Text.get() + Done, Size - Done);
            if (Wrote < 0 && errno == EINTR)
                continue;
            if (Wrote <= 0)
                Die(std::string("cannot write the keymap's file: ") + std::strerror(errno));
            Done += static_cast<size_t>(Wrote);
        }
        zwp_virtual_keyboard_v1_keymap(Keyboard.get(), WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, Fd, static_cast<uint32_t>(Size));
        // The request carries a duplicate of the descriptor.
        close(Fd);
    }

    std::optional<xkb_keycode_t> KeyCode(const std::string& Name) const
    {
        static const std::map<std::string, std::string> Modifiers = {
            { "alt", "Alt_L" }, { "ctrl", "Control_L" }, { "shift", "Shift_L" }, { "super", "Super_L" } };
        const auto Modifier = Modifiers.find(Name);
        const std::string SymName = Modifier == Modifiers.end() ? Name : Modifier->second;
        xkb_keysym_t Sym = xkb_keysym_from_name(SymName.c_str(), XKB_KEYSYM_NO_FLAGS);
        if (Sym == XKB_KEY_NoSymbol)
            Sym = xkb_keysym_from_name(SymName.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
        if (Sym == XKB_KEY_NoSymbol)
            return std::nullopt;
        for (xkb_keycode_t Key = xkb_keymap_min_keycode(Keymap.get()); Key <= xkb_keymap_max_keycode(Keymap.get()); ++Key) {
            const xkb_keysym_t* Syms = nullptr;
            const int Count = xkb_keymap_key_get_syms_by_level(Keymap.get(), Key, 0, 0, &Syms);
            for (int I = 0; I < Count; ++I)
                if (Syms[I] == Sym)
                    return Key;
        }
        return std::nullopt;
    }

    // The compositor takes the modifiers from the client, not from the keys,
    // so they are worked out here as a real keyboard's driver would.
    void SendKey(xkb_keycode_t Key, xkb_key_direction Direction)
    {
        // Linux input codes are xkb's keycodes less 8.
        zwp_virtual_keyboard_v1_key(Keyboard.get(), NowMs(), Key - 8,
            Direction == XKB_KEY_DOWN ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        if (xkb_state_update_key(State.get(), Key, Direction) != 0) {
            zwp_virtual_keyboard_v1_modifiers(Keyboard.get(),
                xkb_state_serialize_mods(State.get(), XKB_STATE_MODS_DEPRESSED),
                xkb_state_serialize_mods(State.get(), XKB_STATE_MODS_LATCHED),
                xkb_state_serialize_mods(State.get(), XKB_STATE_MODS_LOCKED),
                xkb_state_serialize_layout(State.get(), XKB_STATE_LAYOUT_EFFECTIVE));
        }
    }

    uint32_t Width;
    uint32_t Height;
    TDisplay Display;
    TRegistry Registry;
    TGlobals Globals;
    TPointer Pointer;
    TKeyboard Keyboard;
    TXkbContext Xkb;
    TXkbKeymap Keymap;
    TXkbState State;
};

std::optional<uint32_t> Dimension(const char* Text)
{
    char* End = nullptr;
    const long Value = std::strtol(Text, &End, 10);
    if (*Text == '\0' || *End != '\0' || Value < 1 || Value > 65535)
        return std::nullopt;
    return static_cast<uint32_t>(Value);
}

} // namespace

int main(int argc, char** argv)
{
    const auto Width = argc == 3 ? Dimension(argv[1]) : std::nullopt;
    const auto Height = argc == 3 ? Dimension(argv[2]) : std::nullopt;
    if (!Width || !Height) {
        std::cerr << "usage: jettora-wayland-input WIDTH HEIGHT (the compositor's layout size in pixels)" << std::endl;
        return 2;
    }
    TSession Session(*Width, *Height);
    std::cout << "ready" << std::endl;
    for (std::string Line; std::getline(std::cin, Line);) {
        if (Line.find_first_not_of(" \t") == std::string::npos)
            continue;
        const std::string Error = Session.Run(Line);
        std::cout << (Error.empty() ? "ok" : "error: " + Error) << std::endl;
    }
    return 0;
}
