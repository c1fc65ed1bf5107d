#pragma once

#include <string>

namespace engine {

// A loaded scene: its objects are the roots whose scene is this one. The persistent scene
// holds the objects that survive scene loads.
class Scene {
  public:
    Scene(std::string name, int buildIndex, bool persistent)
        : name_(std::move(name)), buildIndex_(buildIndex), persistent_(persistent) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool persistent() const { return persistent_; }

  private:
    std::string name_;
    int buildIndex_;
    bool persistent_;
};

}  // namespace engine
