#pragma once

// A public header that names a Qt type through a declaration of its own: it
// compiles without Qt, so the build finds it by reading it. The scanner must
// refuse it.
class QWidget;

class TProbe {
public:
    QWidget* Handle() const { return nullptr; }
};
