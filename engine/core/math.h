/*
 * Small value types for positions, colours and rectangles, with component-wise arithmetic.
 * Operators return new values and leave their operands alone. Lerp is built on those operators, so
 * it serves floats, vectors and colours alike.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    // Compares the floats exactly, with no tolerance, so values reached by different arithmetic
    // may differ.
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
};

// Colour with float channels in 0..1.
struct Color {
    // A default colour is opaque white, not Clear().
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    friend Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
    friend Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
    friend Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
    friend bool operator==(Color p, Color q) = default;
};

// Axis-aligned rectangle; origin and orientation depend on the caller (UI rects are y-up
// in canvas space, screen rects are y-down in pixels).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    // The near edges are inside and the far edges outside: with x 0 and width 10, 0 is in and 10
    // is not, so adjoining rectangles never both claim a point.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(Rect a, Rect b) = default;
};

// t is not clamped: from 2 to 6, 0.25 gives 3 and 1.5 gives 8.
template <class T>
T Lerp(T a, T b, float t) {
    return a + (b - a) * t;
}

}  // namespace engine
