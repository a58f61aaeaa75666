// Program code that reaches for one of the layer's Qt-facing headers by its
// place in the source tree. It must not compile: the program's include path
// holds only the layer's public headers.
#include "platform/qt/Surface.h"
