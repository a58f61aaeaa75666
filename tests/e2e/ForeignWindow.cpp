// Another program's window, kept above the others by the window manager, at
// the screen place the arguments give (X Y WIDTH HEIGHT), named by the fifth
// argument; it stays until it is killed. The drag check lays it over the
// program's window.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* C, const char* Name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr),
        &std::free);
    return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT NAME\n", argv[0]);
        return 2;
    }
    xcb_connection_t* C = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(C)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
    const xcb_window_t Window = xcb_generate_id(C);
    const uint32_t Values[] = { Screen->white_pixel };
    xcb_create_window(C, XCB_COPY_FROM_PARENT, Window, Screen->root, static_cast<int16_t>(std::atoi(argv[1])),
        static_cast<int16_t>(std::atoi(argv[2])), static_cast<uint16_t>(std::atoi(argv[3])),
        static_cast<uint16_t>(std::atoi(argv[4])), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, Screen->root_visual,
        XCB_CW_BACK_PIXEL, Values);
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
        static_cast<uint32_t>(std::strlen(argv[5])), argv[5]);
    // The window manager reads the state a window has as it is first mapped;
    // the size hints keep it at the place asked.
    const xcb_atom_t Above = Atom(C, "_NET_WM_STATE_ABOVE");
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Window, Atom(C, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &Above);
    uint32_t Hints[18] = {};
    Hints[0] = 1 | 2 | 4 | 8; // user position and size, program position and size
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
        Hints);
    xcb_map_window(C, Window);
    xcb_flush(C);
    while (!xcb_connection_has_error(C)) {
        if (xcb_generic_event_t* Event = xcb_wait_for_event(C))
            std::free(Event);
        else
            break;
    }
    xcb_disconnect(C);
    return 0;
}
