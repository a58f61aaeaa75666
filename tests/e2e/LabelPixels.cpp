// The main window's average label as the window paints it, for each caption
// read from standard input, one a line: the end-to-end run compares these
// with the label on the screen to read its text. Writes DIR/label<N>.ppm,
// N from 0, each WIDTH x HEIGHT pixels from the label's top left corner.
// Run it on the program's display and in its environment, so that fonts and
// colours are the same.
#include "UMainForm.h"
#include "WindowHandle.h"
#include "platform/Forms.h"
#include "platform/Interfaces.h"

#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DIR WIDTH HEIGHT < captions\n", argv[0]);
        return 2;
    }
    const std::string Dir = argv[1];
    const int Width = std::atoi(argv[2]);
    const int Height = std::atoi(argv[3]);
    int Argc = 1;
    TInterfaces Widgets;
    TApplication App(Argc, argv);
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        std::string Caption;
        for (int N = 0; std::getline(std::cin, Caption); ++N) {
            Form1->AvgLbl->SetCaption(Caption);
            QImage Pixels = WidgetOf(Form1)
                                ->grab(QRect(Form1->AvgLbl->Left(), Form1->AvgLbl->Top(), Width, Height))
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
            const std::string File = Dir + "/label" + std::to_string(N) + ".ppm";
            if (Pixels.size() != QSize(Width, Height) || !Pixels.save(QString::fromStdString(File), "PPM")) {
                std::fprintf(stderr, "label pixels: cannot render \"%s\" into %s\n", Caption.c_str(), File.c_str());
                return 1;
            }
        }
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "label pixels: %s\n", Error.what());
        return 1;
    }
    return 0;
}
