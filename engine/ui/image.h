#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/named_enum.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
inline std::span<const std::string_view> EnumNames(ImageType) {
    static constexpr std::string_view names[] = {"Simple", "Sliced", "Filled"};
    return names;
}
template <>
struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};

enum class FillMethod { Horizontal, Vertical };
inline std::span<const std::string_view> EnumNames(FillMethod) {
    static constexpr std::string_view names[] = {"Horizontal", "Vertical"};
    return names;
}
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};

// A sprite (or, without one, a plain rectangle of its colour) tinted by its colour.
//  - Simple stretches the sprite over the rect; preserveAspect fits it inside instead.
//  - Sliced keeps the sprite's border (in sprite pixels, divided by pixelsPerUnitMultiplier)
//    at its size and stretches the middle; fillCenter false leaves the middle out.
//  - Filled shows the fillAmount fraction of it, from the left (fillOrigin 0) or right (1),
//    or from the bottom (0) or top (1).
class Image : public Graphic {
    REFLECT_DERIVED(Image, Graphic, sprite, imageType, preserveAspect, fillCenter, pixelsPerUnitMultiplier,
                    fillMethod, fillOrigin, fillAmount)
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType imageType = ImageType::Simple;  // "type" is taken: it names the component in templates
    bool preserveAspect = false;
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;

    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    void Emit(const GraphicDrawContext& context, DrawList& out) const override;
    float PreferredSize(Axis axis) const override;
    // "sprite" (its resource path, or null) and "color" beside the plain fields.
    void DumpState(Json& out) const override;

  private:
    void EmitSliced(const GraphicDrawContext& context, Color color, DrawList& out) const;
};

}  // namespace engine
