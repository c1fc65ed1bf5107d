/*
 * Does the pixel work between the font and the PNG: conversion from 8-bit, finding and cropping
 * the visible part, resampling, centring on a square, and conversion back. Functions leave their
 * inputs untouched and return new values. They share one rule, that colour never exceeds alpha:
 * FromStraightRgba8 establishes it by multiplying, Resize restores it after filtering, and
 * ToStraightRgba8 divides alpha out again.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace icons {

namespace {

// Catmull-Rom cubic (B = 0, C = 0.5): sharp, with little ringing.
float CatmullRom(float x) {
    // The kernel is symmetric, 1 at distance 0 and 0 at distances 1 and 2, so resizing to the same
    // size reproduces each pixel.
    x = std::fabs(x);
    if (x < 1.0f) return 1.5f * x * x * x - 2.5f * x * x + 1.0f;
    if (x < 2.0f) return -0.5f * x * x * x + 2.5f * x * x - 4.0f * x + 2.0f;
    return 0.0f;
}

struct Tap {
    int index;
    float weight;
};

// For each output position along one axis, the source samples and their weights.
std::vector<std::vector<Tap>> Taps(int source, int target) {
    const float scale = static_cast<float>(target) / static_cast<float>(source);
    // Halving 64 samples to 32 gives scale 0.5, stretch 2 and support 4, so each output draws on 8
    // source samples instead of 4.
    const float stretch = scale < 1.0f ? 1.0f / scale : 1.0f;  // kernel widening when shrinking
    const float support = 2.0f * stretch;
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(target));
    for (int out = 0; out < target; ++out) {
        // Maps pixel centres, not corners. When halving, output 0 lands at 0.5 / 0.5 - 0.5 = 0.5,
        // midway between source samples 0 and 1; without the half-pixel terms the picture would
        // shift.
        const float centre = (static_cast<float>(out) + 0.5f) / scale - 0.5f;
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::floor(centre + support));
        float total = 0.0f;
        auto& row = taps[static_cast<size_t>(out)];
        for (int i = first; i <= last; ++i) {
            const float w = CatmullRom((static_cast<float>(i) - centre) / stretch);
            if (w == 0.0f) continue;
            // Positions beyond either end reuse the edge sample, so one index can appear in
            // several taps of a row. The weight still comes from the unclamped position.
            row.push_back({std::clamp(i, 0, source - 1), w});
            total += w;
        }
        // A widened kernel's weights add up to about stretch, not 1; dividing by their sum keeps
        // flat areas at the same brightness.
        if (total != 0.0f)
            for (Tap& tap : row) tap.weight /= total;
    }
    return taps;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

Box ContentBox(const Image& image, float threshold) {
    // Starts inside out, so the first visible pixel sets all four edges, and right stays -1 if
    // there is none. The edges are inclusive, hence the + 1 in the size below.
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y)[3] > threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

Image Crop(const Image& image, const Box& box) {
    // The box must lie inside the image; nothing here clips it. Boxes from ContentBox of the same
    // image do.
    Image out(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        std::copy_n(image.At(box.x, box.y + y), static_cast<size_t>(box.width) * 4, out.At(0, y));
    return out;
}

Image Resize(const Image& image, int width, int height) {
    // Filters in two passes, first across and then down, so the cost per pixel follows the sum of
    // the two tap counts, not their product. The source must not be empty, since Taps divides by
    // its size and clamps to its last index.
    const auto across = Taps(image.width, width);
    const auto down = Taps(image.height, height);
    // Holds the new width at the old height. Overshoot is kept here and clamped only after the
    // second pass, so no rounding off happens between passes.
    Image wide(width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < width; ++x) {
            float* dst = wide.At(x, y);
            for (const Tap& tap : across[static_cast<size_t>(x)]) {
                const float* src = image.At(tap.index, y);
                for (int c = 0; c < 4; ++c) dst[c] += tap.weight * src[c];
            }
        }
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* dst = out.At(x, y);
            for (const Tap& tap : down[static_cast<size_t>(y)]) {
                const float* src = wide.At(x, tap.index);
                for (int c = 0; c < 4; ++c) dst[c] += tap.weight * src[c];
            }
            // The cubic overshoots at hard edges; keep colour within alpha (premultiplied).
            dst[3] = Clamp01(dst[3]);
            for (int c = 0; c < 3; ++c) dst[c] = std::clamp(dst[c], 0.0f, dst[3]);
        }
    return out;
}

Image FitCentered(const Image& content, int size, int margin) {
    Image canvas(size, size);
    if (content.Empty()) return canvas;
    const int room = std::max(1, size - 2 * margin);
    // The tighter side decides. Content of 100x50 in size 256 with margin 16 has room 224 and
    // scale 2.24, giving 224x112 placed at left 16, top 72.
    const float scale = std::min(static_cast<float>(room) / static_cast<float>(content.width),
                                 static_cast<float>(room) / static_cast<float>(content.height));
    // Very thin content could round to 0 pixels, which would draw nothing, so each side keeps at
    // least 1.
    const int w = std::max(1, static_cast<int>(std::lround(content.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(content.height * scale)));
    const Image scaled = Resize(content, w, h);
    const int left = (size - w) / 2;
    const int top = (size - h) / 2;
    for (int y = 0; y < h; ++y)
        std::copy_n(scaled.At(0, y), static_cast<size_t>(w) * 4, canvas.At(left, top + y));
    return canvas;
}

std::vector<uint8_t> ToStraightRgba8(const Image& image) {
    std::vector<uint8_t> out(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        const float a = image.pixels[i + 3];
        const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
        // The rounded alpha decides, so a value too faint to reach 1 is cleared too, and the
        // division below never sees zero alpha. Red 0.25 at alpha 0.5 is stored as 128, 128.
        const uint8_t alpha = byte(a);
        out[i + 3] = alpha;
        // Fully transparent pixels are stored as transparent black, so the file has no stray colour.
        for (int c = 0; c < 3; ++c) out[i + c] = alpha == 0 ? 0 : byte(image.pixels[i + c] / a);
    }
    return out;
}

Image FromStraightRgba8(int width, int height, const std::vector<uint8_t>& rgba) {
    Image out(width, height);
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        const float a = rgba[i + 3] / 255.0f;
        out.pixels[i + 3] = a;
        for (int c = 0; c < 3; ++c) out.pixels[i + c] = rgba[i + c] / 255.0f * a;
    }
    return out;
}

}  // namespace icons
