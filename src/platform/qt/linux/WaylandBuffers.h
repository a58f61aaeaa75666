#pragma once

#include <functional>
#include <string>

// How Qt's Wayland plugin hands the window's pixels to the compositor. The
// window paints by raster into shared memory either way, but at the first
// window shown Qt 6.4 brings up its EGL buffer integration only to ask it
// whether it may draw window frames of its own, and that loads Mesa's GL
// driver and libLLVM: half the program's memory and start-up. Where Qt draws
// no frames (the compositor draws them, or the user turned them off), the
// plugin is given, for this process alone and only during start-up, the name
// of an integration that does not exist, and so loads none.
class TWaylandBuffers {
public:
    using TGetEnv = std::function<const char*(const char* Name)>;

    // Names the missing integration when Qt will draw no frames and the user
    // named none; made before the application object.
    TWaylandBuffers();
    // Takes the name back, so that what the program starts (the web
    // browser) gets the user's environment.
    ~TWaylandBuffers();
    TWaylandBuffers(const TWaylandBuffers&) = delete;
    TWaylandBuffers& operator=(const TWaylandBuffers&) = delete;

    // With the application object made and its messages still held: has Qt
    // settle on no integration now, so that what it says about the missing
    // one is held too, and takes the name back.
    void PickIntegrationNow();

    // Whether to name the missing integration, from the environment and,
    // asked only when it matters, whether the compositor draws frames.
    static bool Wanted(const TGetEnv& GetEnv, const std::function<bool()>& CompositorDrawsFrames);
    // Asks the compositor named by the environment whether it offers to
    // draw the frames of windows.
    static bool CompositorDrawsFrames();
    // Whether Text is one of the two warnings Qt gives about the integration
    // named here, and this process named it.
    static bool OwnWarning(const std::string& Text);
    static bool WarningAboutName(const std::string& Text);

private:
    bool Named_ = false;
};
