/*
 * Runs text commands one line at a time: RunScript loads a file for RunText, which passes each
 * line to RunLine, which finds the first word in a table and calls its handler with the remaining
 * words. Handlers act on the app through DriverHost, and a failure travels up as an exception that
 * RunText turns into a message and a return value of 1. Addresses are looked up in the live scene
 * on each use, and object state is gathered as JSON for printing or dumping.
 */
#include "engine/host/driver.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/host/quit_signals.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Compares with the focus flag, so hiding an app that has already lost focus does nothing. Once a
// change relies on SetFocus updating that flag.
void DriverHost::SetWindowVisible(bool visible) {
    if (runtime().screen().hasFocus != visible) SetFocus(visible);
}

// Keeps a reference, so the host must outlive the driver. The core handlers capture `this`, so a
// copied Driver's commands would still act on the original.
Driver::Driver(DriverHost& host) : host_(host) {
    AddCoreCommands();
}

// Adding a known name replaces its usage, help and handler but keeps its place in the help. The
// lookup has to come before `commands_[...]`, which inserts the name.
void Driver::AddCommand(std::string name, std::string usage, std::string help, Handler handler) {
    if (!commands_.count(name)) order_.push_back(name);
    commands_[std::move(name)] = {std::move(usage), std::move(help), std::move(handler)};
}

// Splits on whitespace with no quoting, so an argument cannot contain a space. A blank line gives
// an empty list.
std::vector<std::string> Driver::Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Takes the text only if stod uses all of it: `5s` stops after one character and is refused. The
// finite check refuses `inf` and `nan`, which stod accepts, and an overflow such as `1e999` throws
// inside stod and ends in the same DriverError.
double Driver::ParseNumber(const std::string& text, const char* what) {
    try {
        std::size_t used = 0;
        double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    throw DriverError(std::string("expected ") + what + ", got '" + text + "'");
}

void Driver::RunLine(const std::string& raw) {
    // The cut is made at the first `#` even inside a word, so `print /Root#2` runs as `print
    // /Root`. Without a `#`, find returns npos and the whole line is kept.
    std::string line = raw.substr(0, raw.find('#'));
    auto words = Split(line);
    if (words.empty()) return;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) throw DriverError("unknown command '" + words[0] + "'");
    Args args(words.begin() + 1, words.end());
    it->second.handler(args);
}

// Stops at the first failing line and returns 1; ending early because the runtime is quitting
// still returns 0. Blank and comment lines are counted too, so the number in the message matches
// the text.
int Driver::RunText(const std::string& text, const std::string& where) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Looked at before each line, so a pending signal takes the same Quit path as the `quit`
        // command, and the check below then skips the remaining lines once the runtime is
        // quitting.
        if (PendingQuitSignal() != 0) host_.Quit();
        if (host_.runtime().quitting()) break;
        try {
            RunLine(line);
        } catch (const std::exception& e) {
            std::cerr << where << ":" << number << ": " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

int Driver::RunScript(const std::filesystem::path& script) {
    std::ifstream in(script);
    if (!in) {
        std::cerr << script.string() << ": cannot read the script\n";
        return 1;
    }
    // The script is read whole before its first command runs, so editing the file meanwhile has no
    // effect on this run.
    std::stringstream buffer;
    buffer << in.rdbuf();
    return RunText(buffer.str(), script.string());
}

std::string Driver::Help() const {
    std::string out;
    for (const auto& name : order_) {
        const Command& c = commands_.at(name);
        std::string usage = c.usage;
        // Pads only short usages, because resize would cut a longer one down to 28 characters.
        if (usage.size() < 28) usage.resize(28, ' ');
        out += "  " + usage + " " + c.help + "\n";
    }
    return out;
}

// ---- addresses --------------------------------------------------------------------------

GameObject* Driver::FindRoot(const std::string& name) const {
    for (GameObject* root : host_.runtime().world().roots()) {
        // A root about to be destroyed is passed over, so a replacement with the same name can be
        // found.
        if (root->name() == name && !root->destroyPending()) return root;
    }
    return nullptr;
}

GameObject* Driver::FindByType(const std::string& type, const std::string& field) const {
    Component* component = host_.runtime().world().FindComponent([&](const Component& c) {
        // Climbs the chain of base types, so naming a base type also matches a component derived
        // from it.
        for (const TypeInfo* t = &c.reflection(); t; t = t->base) {
            if (t->name == type) return true;
        }
        return false;
    });
    if (!component) return nullptr;
    if (field.empty()) return component->gameObject();
    // Looked up on the component's actual type, which may be derived from the one the address
    // names.
    const FieldInfo* info = component->reflection().Find(field);
    if (!info) throw DriverError(type + " has no field '" + field + "'");
    if (!info->refTarget) throw DriverError(type + "." + field + " does not refer to an object");
    return info->refTarget(component);
}

// Splits at the first `[`, then walks down. `/Root/Panel/Row[2][0]` finds root `Root`, asks its
// transform for `Panel/Row`, then takes child 2 of that and child 0 of the result. A name
// containing `[` therefore cannot be addressed.
GameObject* Driver::Resolve(const std::string& address) const {
    std::string base = address.substr(0, address.find('['));
    std::string indices = address.substr(base.size());
    if (base.empty()) throw DriverError("empty address '" + address + "'");
    GameObject* object = nullptr;
    if (base.front() == '/') {
        std::string rest = base.substr(1);
        auto slash = rest.find('/');
        object = FindRoot(rest.substr(0, slash));
        if (object && slash != std::string::npos) {
            Transform* t = object->transform()->Find(rest.substr(slash + 1));
            object = t ? t->gameObject() : nullptr;
        }
    } else {
        auto dot = base.find('.');
        object = FindByType(base.substr(0, dot), dot == std::string::npos ? "" : base.substr(dot + 1));
    }
    while (!indices.empty()) {
        auto close = indices.find(']');
        if (indices.front() != '[' || close == std::string::npos)
            throw DriverError("malformed address '" + address + "'");
        double index = ParseNumber(indices.substr(1, close - 1), "a child index");
        indices = indices.substr(close + 1);
        // Comes after the parsing, so a malformed index throws even when the object before it was
        // not found.
        if (!object) return nullptr;
        // An index past the children (or past what an int holds) names no child.
        const Transform* parent = object->transform();
        Transform* child =
            index >= 0 && index < parent->childCount() ? parent->GetChild(static_cast<int>(index)) : nullptr;
        object = child ? child->gameObject() : nullptr;
    }
    return object;
}

Json Driver::State(const GameObject* object, bool deep) const {
    Json state = Json::object();
    state["name"] = object->name();
    state["path"] = object->path();
    state["activeSelf"] = object->activeSelf();
    state["activeInHierarchy"] = object->activeInHierarchy();
    // Counts the children's own flags, not their state in the hierarchy: three children with one
    // switched off give 2, even under an inactive parent.
    int active = 0;
    for (Transform* child : object->transform()->children())
        active += child->gameObject()->activeSelf() ? 1 : 0;
    state["childCount"] = object->transform()->childCount();
    state["activeChildCount"] = active;
    Json components = Json::array();
    for (const auto& c : object->components()) {
        Json entry = Json{{"type", c->reflection().name}};
        // The component adds its keys to an entry that already holds `type`.
        c->DumpState(entry);
        components.push_back(std::move(entry));
    }
    state["components"] = std::move(components);
    if (deep) {
        Json children = Json::array();
        for (Transform* child : object->transform()->children())
            children.push_back(State(child->gameObject(), true));
        state["children"] = std::move(children);
    }
    return state;
}

// Only the roots carry a `scene` key, empty for a root without a scene. Roots pending destruction
// are not filtered out as they are in FindRoot.
Json Driver::Dump() const {
    Json roots = Json::array();
    for (GameObject* root : host_.runtime().world().roots()) {
        Json state = State(root, true);
        state["scene"] = root->scene() ? root->scene()->name() : "";
        roots.push_back(std::move(state));
    }
    return Json{{"roots", std::move(roots)}};
}

Json Driver::HostState(const std::string& address) const {
    Runtime& runtime = host_.runtime();
    if (address == "@screen") {
        const ScreenState& s = runtime.screen();
        return Json{
            {"width", s.width},
            {"height", s.height},
            {"sleepTimeout", s.sleepTimeout},
            {"targetFrameRate", s.targetFrameRate},
            {"safeArea", Json::array({s.safeArea.x, s.safeArea.y, s.safeArea.width, s.safeArea.height})},
            {"hasFocus", s.hasFocus},
            {"windowFullScreen", s.windowFullScreen}};
    }
    if (address == "@focus") {
        // The widget with the keyboard focus, and whether its ring shows.
        const EventSystem& events = UiSystem::Of(runtime).eventSystem();
        GameObject* focused = events.selected();
        // Nothing focused is an answer, not an error, in the same form `print` gives for an object
        // it cannot find.
        if (!focused) return Json{{"address", address}, {"found", false}};
        Json out = State(focused, false);
        out["focusRing"] = events.focusRingVisible();
        return out;
    }
    if (address == "@time") {
        const TimeState& t = runtime.time();
        return Json{{"time", t.time}, {"unscaledTime", t.unscaledTime}, {"frameCount", t.frameCount}};
    }
    throw DriverError("unknown host address '" + address + "' (known: @screen, @time, @focus)");
}

// ---- the core commands ------------------------------------------------------------------

namespace {
// Handlers call this before they index `args`, which has no bounds check of its own.
void ExpectArgs(const Driver::Args& args, std::size_t count, const char* usage) {
    if (args.size() != count) throw DriverError(std::string("usage: ") + usage);
}
}  // namespace

void Driver::AddCoreCommands() {
    AddCommand("advance", "advance S", "run frames until S more seconds of game time have passed",
               [this](const Args& args) {
                   ExpectArgs(args, 1, "advance SECONDS");
                   double seconds = ParseNumber(args[0], "seconds");
                   if (seconds < 0) throw DriverError("advance needs a time of 0 or more");
                   TimeState& t = host_.runtime().time();
                   // With the time scale at 0 game time would not grow and the loop below would
                   // not end. `advance 0` is still accepted, as it runs no frames.
                   if (t.timeScale <= 0 && seconds > 0)
                       throw DriverError("game time is paused (time scale 0)");
                   // Fixed once, before the first frame, so rounding does not build up in the
                   // goal. Ten double steps of 0.1 add up to 0.9999999999999999, which without the
                   // tolerance would cost `advance 1` an eleventh frame.
                   const double target = t.time + seconds;
                   // A small tolerance keeps float steps from adding one frame too many.
                   while (t.time + 1e-9 < target && !host_.runtime().quitting()) host_.RunFrame();
               });
    AddCommand("frames", "frames N", "run N frames", [this](const Args& args) {
        ExpectArgs(args, 1, "frames N");
        double n = ParseNumber(args[0], "a frame count");
        if (n < 0 || n != std::floor(n)) throw DriverError("frames needs a whole number of 0 or more");
        // Must come before the cast below, since converting a double beyond int's range is
        // undefined.
        if (n > std::numeric_limits<int>::max())
            throw DriverError("frames takes at most " + std::to_string(std::numeric_limits<int>::max()));
        // Quitting is checked before each frame, so the command may end early without an error.
        for (int i = 0; i < static_cast<int>(n) && !host_.runtime().quitting(); ++i) host_.RunFrame();
    });
    AddCommand("focus", "focus true|false", "the app gains or loses focus", [this](const Args& args) {
        ExpectArgs(args, 1, "focus true|false");
        if (args[0] != "true" && args[0] != "false") throw DriverError("focus takes true or false");
        host_.SetFocus(args[0] == "true");
    });
    AddCommand("window", "window hide|show",
               "the window is hidden (minimised) or shown again: the app goes to the background or "
               "comes back (the focus hook, once a change)",
               [this](const Args& args) {
                   ExpectArgs(args, 1, "window hide|show");
                   if (args[0] != "hide" && args[0] != "show") throw DriverError("window takes hide or show");
                   host_.SetWindowVisible(args[0] == "show");
               });
    AddCommand("print", "print A", "one object's state (or @screen, @time, @focus) as one JSON line",
               [this](const Args& args) {
                   ExpectArgs(args, 1, "print ADDRESS");
                   Json out;
                   // front() needs a non-empty word, which holds for words from Split because `>>`
                   // yields no empty ones.
                   if (args[0].front() == '@') {
                       out = HostState(args[0]);
                   } else if (GameObject* object = Resolve(args[0])) {
                       out = State(object, false);
                   } else {
                       // An object that is not found is printed as a result and the script goes
                       // on; a malformed address throws and stops it.
                       out = Json{{"address", args[0]}, {"found", false}};
                   }
                   // endl flushes, so a program reading through a pipe gets each answer at once.
                   std::cout << out.dump() << std::endl;
               });
    AddCommand("dump", "dump FILE.json", "the whole scene tree with each object's state",
               [this](const Args& args) {
                   ExpectArgs(args, 1, "dump FILE.json");
                   // Opening the file empties an existing one before the tree is gathered.
                   std::ofstream out(args[0]);
                   if (!out) throw DriverError("cannot write '" + args[0] + "'");
                   out << Dump().dump(2) << "\n";
               });
    AddCommand("screenshot", "screenshot FILE.png", "the frame as a user would see it",
               [this](const Args& args) {
                   ExpectArgs(args, 1, "screenshot FILE.png");
                   host_.Screenshot(args[0]);
               });
    AddCommand("quit", "quit", "quit as a user would: quit hooks run, the data is stored",
               [this](const Args& args) {
                   ExpectArgs(args, 0, "quit");
                   host_.Quit();
               });
}

}  // namespace engine
