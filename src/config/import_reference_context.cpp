/*
 * Resolves a reference cell in two steps: a `.json` file under the resource root yields an empty
 * instance of its declared type, and another existing file goes to the resource loader. NameAsset
 * goes the other way and gives the path back, so TableAssetText can write the imported table
 * through the same context.
 */
#include "config/import_reference_context.h"

#include <filesystem>

#include "engine/assets/type_registry.h"

ImportReferenceContext::ImportReferenceContext(engine::Resources& resources)
    : engine::AssetFieldContext("table import"), resources_(resources) {}

std::shared_ptr<engine::Asset> ImportReferenceContext::LoadAsset(const engine::Json& ref) {
    if (!ref.is_string())
        throw engine::ReflectError("expected a resource path, got " + engine::DescribeJsonType(ref));
    const std::string path = engine::NormalizeResourcePath(ref.get<std::string>());
    std::error_code ec;
    const auto json = resources_.root() / (path + ".json");
    // With `ec` passed, a failed file check counts as false instead of throwing, and control falls
    // through to FindFile.
    if (std::filesystem::is_regular_file(json, ec)) {
        const engine::Json document = engine::ReadJsonFile(json);
        const std::string type = document.is_object() ? document.value("type", "") : "";
        auto asset = engine::TypeRegistry::Instance().CreateAsset(type);
        if (!asset) {
            throw engine::ReflectError("'" + path + "' is not a data asset of a known type (its type is '" +
                                       type + "')");
        }
        // The empty instance must carry its path, or NameAsset would throw when the table is
        // written.
        asset->SetResourcePath(path);
        return asset;
    }
    if (resources_.FindFile(path)) return resources_.LoadAsset(path);
    throw engine::ReflectError("no resource file at '" + path + "' under " + resources_.root().string());
}

engine::Json ImportReferenceContext::NameAsset(const std::shared_ptr<engine::Asset>& asset) {
    if (asset->resourcePath().empty())
        throw engine::ReflectError("an asset without a resource path cannot be named");
    return asset->resourcePath();
}
