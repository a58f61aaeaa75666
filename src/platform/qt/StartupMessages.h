#pragma once

#include <functional>
#include <string>
#include <vector>

// What Qt says while it starts, read for the user: the line of ours for a
// start-up that failed, and which of Qt's warnings are worth showing after
// one that succeeded.
class TStartupMessages {
public:
    struct TMessage {
        bool Fatal = false;
        bool Debug = false;
        std::string Text;
    };

    // Qt cannot tell a plugin that is not there from one whose file it
    // cannot read as a plugin; this names the file that would be the plugin
    // of that name, empty where there is none.
    using TPluginFile = std::function<std::string(const std::string& Plugin)>;

    // The line for a start-up that failed, from the messages Qt gave up to
    // and including its fatal one. WaylandDisplay is the environment's
    // WAYLAND_DISPLAY, which Qt's own message does not name.
    static std::string FailureLine(const std::vector<TMessage>& Messages, const std::string& WaylandDisplay,
        const TPluginFile& PluginFile = {});
    // The line for a display that went away while Qt started on it.
    static std::string LostLine(const std::string& Text, const std::string& WaylandDisplay);
    // The line for a platform plugin (Platform) that found no screen, from
    // what it said on the way.
    static std::string NoScreenLine(const std::vector<TMessage>& Messages, const std::string& Platform);
    // Shown after a start-up that succeeded: all but a warning about nothing
    // the user has to fix.
    static bool WorthShowing(const TMessage& Message);
};
