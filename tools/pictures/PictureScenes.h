#pragma once
// The screens the pictures show, in one table: per scene its file-name stem, what the picture shows,
// whether it needs the real web engine, and the user's steps that reach it on a stage (a payment
// started from a DNA fixture of tests/fixtures, played with test cards only). A run takes every
// scene at every format: file `<name>-<size>-<language>.png`.
// Constant data; the steps run on the main thread.

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vemo::pictures {

class PictureStage;
struct PictureFormat;

struct PictureScene {
    const char* name;
    const char* shows;
    bool webEngine;
    // Brings the stage to the screen; false with the cause in `error`.
    bool (*reach)(PictureStage& stage, std::string* error);
};

std::span<const PictureScene> pictureScenes();

// The formats of a run: the three sizes (a small phone, a phone, a tablet), then the three languages.
const std::vector<std::string>& pictureSizes();
const std::vector<std::string>& pictureLanguages();

// The file name of a scene's picture at a format.
std::string pictureFileName(const PictureScene& scene, const PictureFormat& format);

}  // namespace vemo::pictures
