/*
 * Parses the command line shared by the generators and writes each image as OUT/bitmap<id>.bmp,
 * adding a PNG preview when a preview folder was given.
 */
#include "tools/artwork/generator_command.h"

#include <cstdio>

#include "tools/artwork/bmp_file.h"

bool parseGeneratorArgs(int argc, char** argv, GeneratorFolders& folders) {
    // Accepts exactly one argument, or three whose second is --preview; anything else prints the
    // usage.
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--preview PNG_FOLDER]\n", argv[0]);
        return false;
    }
    folders.out = argv[1];
    folders.preview = argc == 4 ? argv[3] : "";
    return true;
}

bool writeBitmap(const GeneratorFolders& folders, int id, const Canvas& image, bool trueColour) {
    const std::string name = "/bitmap" + std::to_string(id);
    const bool ok =
        trueColour ? writeBmp24(folders.out + name + ".bmp", image) : writeBmp8(folders.out + name + ".bmp", image);
    // A failed BMP write skips the preview, and either failure gives the same message.
    if (!ok || (!folders.preview.empty() && !writePreviewPng(folders.preview + name + ".png", image))) {
        std::fprintf(stderr, "cannot write bitmap %d\n", id);
        return false;
    }
    return true;
}
