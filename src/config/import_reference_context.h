#pragma once

#include <memory>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"

// Field context of the table import tool. A reference cell must name an existing resource
// file; the reference keeps its resource path but the asset behind it is not read (so a
// category's topic, and its clips and icons, are not loaded to import the category table).
// Data-asset references get an empty object of the file's registered type; sounds, images and
// other files a loader knows are opened by that loader.
class ImportReferenceContext : public engine::AssetFieldContext {
  public:
    explicit ImportReferenceContext(engine::Resources& resources);

    std::shared_ptr<engine::Asset> LoadAsset(const engine::Json& ref) override;
    // Names an asset by its resource path; an asset without one cannot be written to a table.
    engine::Json NameAsset(const std::shared_ptr<engine::Asset>& asset) override;

  private:
    engine::Resources& resources_;
};
