#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace icons {

// An RGBA picture with premultiplied alpha in floats, 0..1. Premultiplied so that
// resampling never bleeds the colour of fully transparent pixels into the edges.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;  // width * height * 4: r, g, b, a

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0.0f) {}

    float* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const float* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    bool Empty() const { return width == 0 || height == 0; }
};

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Smallest box holding every pixel whose alpha is above `threshold`; empty if there is none.
Box ContentBox(const Image& image, float threshold = 1.0f / 255.0f);

Image Crop(const Image& image, const Box& box);

// Resamples to the given size with a Catmull-Rom kernel, widened when shrinking so that
// downscaling averages rather than skips pixels.
Image Resize(const Image& image, int width, int height);

// Scales `content` to fit a square of side `size` less `margin` on each side, keeping its
// aspect ratio, and centres it on a transparent canvas of that size.
Image FitCentered(const Image& content, int size, int margin);

// 8-bit straight (not premultiplied) RGBA, rows top to bottom, as PNG files store it.
std::vector<uint8_t> ToStraightRgba8(const Image& image);
Image FromStraightRgba8(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace icons
