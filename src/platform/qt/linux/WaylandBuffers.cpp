#include "WaylandBuffers.h"

#include "LinuxStartup.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

const char* const Variable = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
// Qt has no integration of this name, and an empty value would mean its
// default.
const char* const MissingName = "none";

// Set for the rest of the process once it named the integration, for the
// reading of Qt's start-up messages, which comes after the name is gone
// again.
bool NamedInThisProcess = false;

bool Contains(const char* Text, std::string_view Part)
{
    return Text && std::string_view(Text).find(Part) != std::string_view::npos;
}

} // namespace

TWaylandBuffers::TWaylandBuffers()
{
    if (!Wanted(std::getenv, CompositorDrawsFrames))
        return;
    // Qt's own calls, which lock Qt's hold on the environment against its
    // other threads reading it.
    qputenv(Variable, MissingName);
    Named_ = true;
    NamedInThisProcess = true;
}

TWaylandBuffers::~TWaylandBuffers()
{
    if (Named_)
        qunsetenv(Variable);
}

void TWaylandBuffers::PickIntegrationNow()
{
    if (!Named_)
        return;
    // The plugin settles its integration at the first question about
    // OpenGL that it is asked; with the name above, it answers no at once.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        QOpenGLContext::supportsThreadedOpenGL();
    qunsetenv(Variable);
    Named_ = false;
}

bool TWaylandBuffers::Wanted(const TGetEnv& GetEnv, const std::function<bool()>& CompositorDrawsFrames)
{
    // The user's own choice stands, an empty one too.
    if (GetEnv(Variable))
        return false;
    // A socket handed over by the parent can be taken only once, by Qt.
    if (const char* Socket = GetEnv("WAYLAND_SOCKET"); Socket && *Socket)
        return false;
    const char* Platform = GetEnv("QT_QPA_PLATFORM");
    if (Platform && *Platform) {
        if (!Contains(Platform, "wayland"))
            return false;
    } else if (!GetEnv("WAYLAND_DISPLAY") && !Contains(GetEnv("XDG_SESSION_TYPE"), "wayland")) {
        return false; // Qt goes to X11
    }
    if (const char* NoFrames = GetEnv("QT_WAYLAND_DISABLE_WINDOWDECORATION"); NoFrames && std::atoi(NoFrames) != 0)
        return true;
    // libwayland finds a socket that is not named by its full path in the
    // runtime directory, and without one says so on stderr; Qt cannot reach
    // the compositor either then.
    const char* Socket = GetEnv("WAYLAND_DISPLAY");
    const char* Runtime = GetEnv("XDG_RUNTIME_DIR");
    if (!(Socket && Socket[0] == '/') && !(Runtime && Runtime[0] == '/'))
        return false;
    return CompositorDrawsFrames();
}

// The start-up's own check of the compositor asked it already.
bool TWaylandBuffers::CompositorDrawsFrames()
{
    return TLinuxStartup::CompositorDrawsFrames();
}

bool TWaylandBuffers::OwnWarning(const std::string& Text)
{
    return NamedInThisProcess && WarningAboutName(Text);
}

bool TWaylandBuffers::WarningAboutName(const std::string& Text)
{
    return Text == std::string("Failed to load client buffer integration: \"") + MissingName + "\""
        || Text.rfind("Available client buffer integrations: ", 0) == 0;
}
