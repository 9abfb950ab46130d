// The command line both artwork generators share:
//   GENERATOR OUTPUT_FOLDER [--preview PNG_FOLDER]
#pragma once

#include <string>

#include "tools/artwork/canvas.h"

struct GeneratorFolders {
    std::string out;
    std::string preview;  // empty: no preview PNGs
};

// False (after printing the usage) when the arguments don't fit.
bool parseGeneratorArgs(int argc, char** argv, GeneratorFolders& folders);

// Writes OUT/bitmap<id>.bmp, 24-bit or 8-bit, and its preview PNG when asked;
// false with a message when a file cannot be written.
bool writeBitmap(const GeneratorFolders& folders, int id, const Canvas& image, bool trueColour);
