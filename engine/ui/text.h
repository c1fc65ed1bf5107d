#pragma once

#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/named_enum.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
inline std::span<const std::string_view> EnumNames(TextAnchor) {
    static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}
template <>
struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor> {};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
inline std::span<const std::string_view> EnumNames(FontStyle) {
    static constexpr std::string_view names[] = {"Normal", "Bold", "Italic", "BoldAndItalic"};
    return names;
}
template <>
struct FieldTraits<FontStyle> : NamedEnumTraits<FontStyle> {};

enum class HorizontalWrapMode { Wrap, Overflow };
inline std::span<const std::string_view> EnumNames(HorizontalWrapMode) {
    static constexpr std::string_view names[] = {"Wrap", "Overflow"};
    return names;
}
template <>
struct FieldTraits<HorizontalWrapMode> : NamedEnumTraits<HorizontalWrapMode> {};

enum class VerticalWrapMode { Truncate, Overflow };
inline std::span<const std::string_view> EnumNames(VerticalWrapMode) {
    static constexpr std::string_view names[] = {"Truncate", "Overflow"};
    return names;
}
template <>
struct FieldTraits<VerticalWrapMode> : NamedEnumTraits<VerticalWrapMode> {};

// A label in DejaVu Sans, with colour emoji. fontSize is in canvas units. Wrap breaks lines
// at the rect's width; Truncate drops lines below the rect (the first line always shows).
// bestFit picks the largest size from minSize to maxSize at which the text fits the rect.
class Text : public Graphic {
    REFLECT_DERIVED(Text, Graphic, text, fontSize, fontStyle, alignment, horizontalOverflow, verticalOverflow,
                    lineSpacing, richText, bestFit, minSize, maxSize)
  public:
    Text();

    std::string text;
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool richText = false;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

    void Emit(const GraphicDrawContext& context, DrawList& out) const override;
    // Width without wrapping; height wrapped at the rect's current width.
    float PreferredSize(Axis axis) const override;

    // The laid-out text at `canvasScale` pixels per unit for a rect of `size` units (cached).
    const TextLayout& Layout(float canvasScale, Vector2 size) const;
    // The font size used for a rect of `size` units (fontSize, or the best fit).
    int EffectiveFontSize(float canvasScale, Vector2 size) const;

  private:
    TextLayoutRequest Request(float canvasScale, float width, int size, bool wrap) const;
    const TextLayout& Cached(const TextLayoutRequest& request) const;

    // Two entries: drawing and measuring ask for different layouts of the same text.
    struct CacheEntry {
        TextLayoutRequest request;
        TextLayout layout;
        bool valid = false;
    };
    mutable CacheEntry cache_[2];
    mutable int nextSlot_ = 0;
    struct FitEntry {
        TextLayoutRequest probe;
        float height = 0;
        int size = 0;
        bool valid = false;
    };
    mutable FitEntry fit_;
};

// A label that understands <b>, <i> and <color=#RRGGBB> tags.
class RichText : public Text {
    REFLECT_DERIVED(RichText, Text)
  public:
    RichText() { richText = true; }
};

}  // namespace engine
