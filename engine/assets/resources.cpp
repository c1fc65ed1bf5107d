/*
 * Turns resource paths into shared assets. LoadAsset normalises the path and answers from the
 * cache or the remembered failures; otherwise FindFile picks a file, which goes to LoadJsonAsset
 * or to the loader registered for its extension. JSON text is checked for depth before it is
 * parsed, then becomes a scene, a template or a data asset according to its "type". The normalised
 * path is the key of the cache, the failures and the reports, so two spellings of one path share
 * an entry.
 */
#include "engine/assets/resources.h"

#include <fstream>
#include <sstream>

#include "engine/assets/json_depth.h"
#include "engine/assets/scene_asset.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/assets/unread_members.h"
#include "engine/core/runtime.h"

namespace engine {

// Backslashes are turned first, then the path is rebuilt from its segments, dropping empty ones
// and ".". For example "Topics\.//Meme/" splits into "Topics", ".", "", "Meme" and "", and gives
// "Topics/Meme". An empty path gives an empty result, which FindFile treats as no file.
std::string NormalizeResourcePath(std::string_view path) {
    std::string p(path);
    for (char& ch : p) {
        if (ch == '\\') ch = '/';
        if (static_cast<unsigned char>(ch) < 0x20) {
            throw ResourcePathError("resource path '" + std::string(path) +
                                    "' is refused: it holds a control character");
        }
    }
    if (!p.empty() && p.front() == '/') {
        throw ResourcePathError("resource path '" + std::string(path) + "' is refused: it is absolute");
    }
    // A drive prefix such as "C:" counts as absolute on each platform, so a relative name with a
    // colon as its second character is refused too.
    if (p.size() >= 2 && p[1] == ':') {
        throw ResourcePathError("resource path '" + std::string(path) + "' is refused: it is absolute");
    }
    std::string out;
    std::size_t start = 0;
    // The comparison includes the end so that the last segment, which has no slash after it, is
    // taken too; start then becomes size + 1 and the loop ends.
    while (start <= p.size()) {
        std::size_t slash = p.find('/', start);
        if (slash == std::string::npos) slash = p.size();
        std::string segment = p.substr(start, slash - start);
        if (segment == "..") {
            throw ResourcePathError("resource path '" + std::string(path) + "' is refused: it contains '..'");
        }
        if (!segment.empty() && segment != ".") {
            if (!out.empty()) out += '/';
            out += segment;
        }
        start = slash + 1;
    }
    return out;
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

void Resources::AddLoader(const std::string& extension, Loader loader) {
    loaders_[extension] = std::move(loader);
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path) const {
    const std::string normalized = NormalizeResourcePath(path);
    if (normalized.empty()) return std::nullopt;
    // Anything by the name counts (a folder too), so that it is reported as unreadable rather
    // than as missing.
    const auto slash = normalized.rfind('/');
    const auto folder = slash == std::string::npos ? root_ : root_ / normalized.substr(0, slash);
    const std::string name = slash == std::string::npos ? normalized : normalized.substr(slash + 1);
    const auto search = [&]() -> std::optional<std::filesystem::path> {
        // ".json" is tried first and the loaders follow in the map's order of extensions, so
        // "X.json" wins over "X.png" in the same folder.
        if (listing_.Find(folder, name + ".json") != EntryKind::None) return folder / (name + ".json");
        for (const auto& [ext, loader] : loaders_) {
            if (listing_.Find(folder, name + ext) != EntryKind::None) return folder / (name + ext);
        }
        return std::nullopt;
    };
    if (auto found = search()) return found;
    // Nothing by the name: the folder may have gained it since it was listed.
    listing_.Forget(folder);
    // The second search runs on a fresh listing, so a path that is missing costs one directory
    // read at each call.
    return search();
}

bool Resources::FirstReportOf(const std::string& path) {
    return reported_.insert(NormalizeResourcePath(path)).second;
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path) {
    const std::string normalized = NormalizeResourcePath(path);
    if (auto it = cache_.find(normalized); it != cache_.end()) return it->second;
    // A failure is thrown again as AssetError with the first message, whatever type the first load
    // threw. A missing file is not recorded, so it can still be found later.
    if (auto it = failures_.find(normalized); it != failures_.end()) throw AssetError(it->second);
    auto file = FindFile(normalized);
    if (!file) return nullptr;
    std::shared_ptr<Asset> asset;
    try {
        if (listing_.Find(*file) != EntryKind::RegularFile)
            throw AssetError(file->string() + ": cannot be read (it is not a regular file)");
        if (file->extension() == ".json") {
            asset = LoadJsonAsset(*file, normalized);
        } else {
            asset = loaders_.at(file->extension().string())(*file, normalized);
        }
    } catch (const std::runtime_error& e) {
        failures_[normalized] = e.what();
        throw;
    }
    if (!asset) return nullptr;
    // The path is set and the asset cached after loading has succeeded, so a half-read asset is
    // never handed out from the cache.
    asset->SetResourcePath(normalized);
    cache_[normalized] = asset;
    return asset;
}

std::shared_ptr<Asset> Resources::LoadJsonAsset(const std::filesystem::path& file, const std::string& path) {
    Json json = ReadJsonFile(file);
    if (!json.is_object()) throw AssetError(file.string() + ": expected a JSON object");
    const std::string type = json.value("type", "");
    if (type == "Scene") {
        WarnUnreadMembersOfScene(json, file.string());
        return std::make_shared<SceneAsset>(std::move(json), file.string());
    }
    if (type.empty() || type == "Template") {
        WarnUnreadMembersOfTemplate(json, file.string());
        return std::make_shared<Template>(std::move(json), file.string());
    }
    auto asset = TypeRegistry::Instance().CreateAsset(type);
    if (!asset) throw AssetError(file.string() + ": unknown asset type '" + type + "'");
    // The path is set before the fields are read and OnEnable runs, so OnEnable can already use
    // it.
    asset->SetResourcePath(path);
    AssetFieldContext context(file.string());
    try {
        asset->reflection().Read(asset.get(), json, &context);
    } catch (const std::exception& e) {
        // Rewrapping as AssetError adds the file name and makes the error a runtime_error, the
        // kind LoadAsset remembers; other exception types would pass it unrecorded.
        throw AssetError(file.string() + ": " + e.what());
    }
    WarnUnreadMembersOfAsset(asset->reflection(), json, file.string());
    asset->OnEnable();
    return asset;
}

Resources& CurrentResources() {
    return Runtime::Current().resources();
}

namespace {

// Assets nest a few dozen levels at most. Deeper text is refused before it is parsed: building
// objects from it, copying it and writing it recurse once per level and would overflow the stack.
constexpr int kMaxJsonDepth = 256;

void CheckJsonDepth(const std::string& text, const std::string& where) {
    if (auto at = FindNestingBeyond(text, kMaxJsonDepth)) {
        throw AssetError(where + ":" + std::to_string(at->line) + ":" + std::to_string(at->column) +
                         ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
}

}  // namespace

Json ParseJsonText(const std::string& text, const std::string& where) {
    CheckJsonDepth(text, where);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        std::size_t offset = e.byte == 0 ? 0 : e.byte - 1;
        int line = 1, column = 1;
        for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw AssetError(where + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + e.what());
    } catch (const Json::exception& e) {
        // Well-formed text the parser still refuses: a number too large for a double.
        throw AssetError(where + ": " + e.what());
    }
}

Json ReadJsonFile(const std::filesystem::path& file) {
    // A FIFO would block the read and a folder reads as nothing: neither is a JSON file.
    std::error_code ec;
    // With the error_code form a missing file does not throw here; it fails the open below and is
    // reported as an AssetError like the rest.
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw AssetError(file.string() + ": cannot be read (it is not a regular file)");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string() + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseJsonText(buffer.str(), file.string());
}

}  // namespace engine
