/*
 * Runs the start-up load as one coroutine: OnInit starts it, LoadTable fetches each table in turn,
 * and the callback runs after both pointers are set. LoadTable turns a failed load into a logged
 * error and a null result, which leaves the coroutine parked at its wait.
 */
#include "config/config_mgr.h"

#include <exception>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

void ConfigMgr::OnInit(engine::Action callBack) {
    StartRoutine(OnGetAllResources(std::move(callBack)));
}

// Taken by value, the callback lives in the coroutine frame and so outlasts OnInit's return.
engine::Routine ConfigMgr::OnGetAllResources(engine::Action actionCallback) {
    _configColor = LoadTable<ConfigColor>("ConfigColor");
    // The load is not retried here: after a null result the routine stays at this wait, so
    // ConfigMiniGame is not requested and the callback does not run.
    co_await engine::wait::until([this] { return _configColor != nullptr; });
    _configMiniGame = LoadTable<ConfigMiniGame>("ConfigMiniGame");
    co_await engine::wait::until([this] { return _configMiniGame != nullptr; });
    actionCallback.Invoke();
}

std::string ConfigMgr::TablePath(const std::string& directory, const std::string& table) {
    return directory + "/" + table;
}

// Start-up cannot go on without its tables, so a table that is not there stops it; the one
// error says which resource path to look at.
template <class Table>
std::shared_ptr<Table> ConfigMgr::LoadTable(const std::string& table) const {
    const std::string path = TablePath(directory, table);
    const std::string what = "ConfigMgr: the " + table + " table at resource path '" + path + "'";
    std::shared_ptr<engine::Asset> asset;
    try {
        asset = engine::CurrentResources().LoadAsset(path);
    } catch (const engine::ResourcePathError& e) {
        engine::LogError(what + " cannot be loaded (" + e.what() +
                         "; is ConfigMgr.directory set?); start-up waits for it");
        return nullptr;
    } catch (const std::exception& e) {
        engine::LogError(what + " cannot be loaded (" + e.what() + "); start-up waits for it");
        return nullptr;
    }
    if (!asset) {
        engine::LogError(what + " is missing; start-up waits for it");
        return nullptr;
    }
    // The cast gives null for an asset of another type, so a wrong type is logged and then
    // returned like a missing table.
    auto typed = std::dynamic_pointer_cast<Table>(asset);
    if (!typed) {
        engine::LogError(what + " is a " + asset->reflection().name + ", not a " + Table::Reflection().name +
                         "; start-up waits for it");
    }
    return typed;
}
