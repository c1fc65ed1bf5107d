#pragma once

#include <memory>
#include <string>

namespace engine {

// Identity and liveness shared by scene objects and components. Every weak handle (Ref)
// watches the token, so a reference reads as absent once its object is gone.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> aliveToken() const { return token_; }
    // True from Destroy until the end-of-frame removal; the object still exists meanwhile.
    bool destroyPending() const { return destroyPending_; }

  protected:
    friend class World;
    bool destroyPending_ = false;

  private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace engine
