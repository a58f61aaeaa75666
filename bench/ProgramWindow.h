#pragma once

// The measurements taken on the program's own window, each run as a child
// process of its own so that one cannot warm up or fill the memory of the
// next. Each prints its figures as name=value pairs on one line.
namespace Bench {

// Creating the window to its first complete paint, and the peak resident
// memory at that moment.
int StartupChild(int& Argc, char** Argv);
// Firing cycles and full-window repaints, side by side: pixels and CPU time.
int CycleChild(int& Argc, char** Argv);
// The picture's decode through TJPEGImage and through bare libjpeg.
int DecodeChild(int& Argc, char** Argv);
// CPU share of ten seconds idle and ten seconds of a firing run; with
// --firing-only, of the firing run alone.
int CpuChild(int& Argc, char** Argv);

} // namespace Bench
