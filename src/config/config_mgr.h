#pragma once

#include <memory>
#include <string>

#include "config/config_color.h"
#include "config/config_mini_game.h"
#include "engine/core/routine.h"
#include "engine/reflect/callbacks.h"
#include "foundation/singleton.h"

// Loads the two catalogue tables by resource path during start-up and reports when both are
// there. Lives on a scene object that stays for the whole run; the tables are never reloaded.
class ConfigMgr : public Torvane::Base::DesignPattern::SingletonScenelet<ConfigMgr> {
    REFLECT_DERIVED(ConfigMgr, engine::Behaviour, directory)
  public:
    // Resource folder of the tables (authored on the scene object; the shipped scene uses "Config").
    std::string directory;

    // Starts OnGetAllResources on this object and returns at once.
    void OnInit(engine::Action callBack);
    // Loads `directory`/ConfigColor, waits until it is there, does the same for
    // `directory`/ConfigMiniGame, then calls `actionCallback`. A table that cannot be loaded
    // is reported once with its resource path, and the routine keeps waiting for it.
    engine::Routine OnGetAllResources(engine::Action actionCallback);

    const std::shared_ptr<ConfigMiniGame>& _ConfigMiniGame() const { return _configMiniGame; }
    const std::shared_ptr<ConfigColor>& _ConfigColor() const { return _configColor; }

    // The resource path of a table in a folder: "<directory>/<table>".
    static std::string TablePath(const std::string& directory, const std::string& table);

  private:
    template <class Table>
    std::shared_ptr<Table> LoadTable(const std::string& table) const;

    std::shared_ptr<ConfigMiniGame> _configMiniGame;
    std::shared_ptr<ConfigColor> _configColor;
};
