#include "MainWindow.h"
#include "WindowHandle.h"

#include <QDir>
#include <QImage>
#include <QString>

// The window in the default light palette at the layout's own size, pixel for
// pixel: at start, and four switches into the first run (1 on, 1 off, 9 on,
// 3 on), with a firing number, the average label and the pressed button's
// focus. The pictures in tests/fixtures/look/ were drawn by the program
// before it learned to follow dark palettes and high-density screens, which
// must leave this look as it was. JETTORA_WRITE_LOOK=1 writes them again,
// for a change that means to alter the look.
namespace {

QString FixturePath(const char* Name)
{
    return QStringLiteral(JETTORA_FIXTURE_DIR "/look/") + QLatin1String(Name);
}

void ExpectLook(TForm& Form, const char* Name)
{
    QImage Shot = Grab(Form);
    if (qEnvironmentVariableIntValue("JETTORA_WRITE_LOOK") == 1) {
        QDir().mkpath(QStringLiteral(JETTORA_FIXTURE_DIR "/look"));
        ASSERT_TRUE(Shot.save(FixturePath(Name))) << Name;
        return;
    }
    QImage Expected(FixturePath(Name));
    ASSERT_FALSE(Expected.isNull()) << "no picture " << FixturePath(Name).toStdString();
    Expected = Expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Shot.size(), Expected.size()) << Name;
    int Differing = 0;
    int FirstX = -1, FirstY = -1;
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X)
            if (PixelAt(Shot, X, Y) != PixelAt(Expected, X, Y) && Differing++ == 0) {
                FirstX = X;
                FirstY = Y;
            }
    if (Differing) {
        QString Actual = QDir::temp().filePath(QStringLiteral("jettora-look-") + QLatin1String(Name));
        Shot.save(Actual);
        ADD_FAILURE() << Name << ": " << Differing << " pixels differ, the first at " << FirstX << "," << FirstY
                      << " (" << Hex(PixelAt(Shot, FirstX, FirstY)) << ", was "
                      << Hex(PixelAt(Expected, FirstX, FirstY)) << "); the window as drawn now is in "
                      << Actual.toStdString();
    }
}

} // namespace

class LightLook : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        Form->SetWindowState(wsNormal);
        WidgetOf(Form)->resize(982, 652);
        QCoreApplication::processEvents();
        ASSERT_EQ(Form->ClientWidth(), 982);
        ASSERT_EQ(Form->ClientHeight(), 652);
    }
};

TEST_F(LightLook, WindowAtStartIsUnchanged)
{
    ExpectLook(*Form, "start.png");
}

TEST_F(LightLook, WindowDuringARunIsUnchanged)
{
    Form->StartBtn->Click();
    for (int I = 0; I < 4; ++I)
        WaitOneCycle();
    ASSERT_TRUE(Nozzle(9)->IsOn && Nozzle(3)->IsOn);
    ExpectLook(*Form, "run.png");
}
