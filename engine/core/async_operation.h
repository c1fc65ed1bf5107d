#pragma once

#include <string>

namespace engine {

// Progress of work that completes on a later frame, such as a scene load.
struct AsyncOperation {
    bool isDone = false;
    std::string error;  // empty when the operation succeeded
};

}  // namespace engine
