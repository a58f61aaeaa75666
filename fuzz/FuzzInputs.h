#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The work of one fuzzer input, shared by the fuzzers and by the test that
// replays their corpora and the inputs that once failed. The picture and the
// layout need a QApplication to exist already. None throws: what the layer
// rejects is caught here, so anything else escaping is a fault of ours.
struct TFuzzResult {
    // Decoded or read whole.
    bool Accepted = false;
    // A promise of the layer that the input broke; empty when all held.
    std::string Fault;
};

// Loads the bytes as a JPEG picture, decodes it and draws it onto a small
// image through a canvas.
TFuzzResult DecodeAndDrawJpeg(const std::uint8_t* Data, std::size_t Size);

// Parses the text as a stored layout, reads it into a fresh main window of the
// program, shows that window offscreen and paints it. Deletions the window
// left for later are done before it returns.
TFuzzResult ParseAndReadLayout(const std::uint8_t* Data, std::size_t Size);

// Formats the arguments the bytes give with the format they give, then checks
// each number's %f, at the precision and width the bytes give, digit for
// digit against the number itself.
TFuzzResult FormatNumbers(const std::uint8_t* Data, std::size_t Size);
