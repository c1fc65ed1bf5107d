#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace engine {

class GameObject;
class Runtime;

// A driver command that cannot run: the message names the problem; the driver adds the line.
class DriverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the driver asks of the host that runs it.
class DriverHost {
  public:
    virtual ~DriverHost() = default;
    virtual Runtime& runtime() = 0;
    virtual void RunFrame() = 0;  // one frame on the simulated clock
    virtual double step() const = 0;
    virtual void SetFocus(bool hasFocus) = 0;
    // The window is hidden (minimised) or shown again: the app goes to the background or
    // comes back, which is the focus hook, once a change.
    virtual void SetWindowVisible(bool visible);
    virtual void Quit() = 0;
    virtual void Screenshot(const std::filesystem::path& png) = 0;
};

// The headless automation driver: runs scripts of one command a line ("#" starts a comment)
// and answers addresses of scene objects. Later layers add commands (pointer, keys, ads).
class Driver {
  public:
    using Args = std::vector<std::string>;
    using Handler = std::function<void(const Args& args)>;

    explicit Driver(DriverHost& host);

    void AddCommand(std::string name, std::string usage, std::string help, Handler handler);
    // Runs a script; returns 0, or 1 after printing a message naming the failing line.
    int RunScript(const std::filesystem::path& script);
    int RunText(const std::string& text, const std::string& where);
    void RunLine(const std::string& line);
    // The commands and their help, for --help.
    std::string Help() const;

    // Addresses: "Type", "Type.field", "/Root/Child", each optionally followed by "[i]" child
    // indices. Returns null when nothing is found; throws DriverError on a malformed address.
    GameObject* Resolve(const std::string& address) const;
    // One object's state in the documented keys (children nested when `deep`).
    Json State(const GameObject* object, bool deep) const;
    Json Dump() const;
    Json HostState(const std::string& address) const;  // @screen, @time

    DriverHost& host() { return host_; }
    static std::vector<std::string> Split(const std::string& line);
    static double ParseNumber(const std::string& text, const char* what);

  private:
    struct Command {
        std::string usage;
        std::string help;
        Handler handler;
    };
    void AddCoreCommands();
    GameObject* FindRoot(const std::string& name) const;
    GameObject* FindByType(const std::string& type, const std::string& field) const;

    DriverHost& host_;
    std::map<std::string, Command> commands_;
    std::vector<std::string> order_;
};

}  // namespace engine
