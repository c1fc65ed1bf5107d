#include "app/honkaroo_app.h"

#include "app/app_types.h"

engine::AppDefinition HonkarooApp() {
    engine::AppDefinition app;
    app.name = "honkaroo";
    app.title = "Honkaroo";
    app.registerTypes = RegisterAppTypes;
    app.buildList = {{"0.Boot", "Scenes/0.Boot"}, {"1.Main", "Scenes/1.Main"}};
    return app;
}
