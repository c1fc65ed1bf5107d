#pragma once

namespace engine {
class Driver;
}

// Driver commands of advertising:
//   ads fill on|off   whether the house ad network fills the loads requested from now on
//   remote fetch      RemoteController.FetchDataAsync: fetch remote_config.json and activate it
void AddAdsDriverCommands(engine::Driver& driver);
