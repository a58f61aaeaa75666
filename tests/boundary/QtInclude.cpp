// Program code that reaches past the layer for Qt. It must not compile: the
// boundary test builds it and expects the build to fail. Qt's core is what
// anything linking Qt gets, so it is the one asked for.
#include <QString>
