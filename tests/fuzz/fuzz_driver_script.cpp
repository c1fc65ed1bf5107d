// Fuzzes the driver's script reader and its commands: the input is a script, run by the driver
// with the app's command set (core, pointer and key, ads) against a fresh runtime holding the
// widget gallery (tests/gallery), so addresses, taps, drags and dropdown choices reach real
// widgets. Every input gets a fresh runtime, so no input depends on the ones before it.
//
// Nothing an input names is written: the host takes screenshots nowhere, and "dump" renders
// the scene tree to text and checks where it would go without opening the file. Frames are
// capped per input (a script may rightly ask for hours of game time; the cap ends it as a
// failing line, which the checks below accept like any other).
//
// Checked on every input: the run ends with 0 and no message, or with 1 and one message
// "<where>:<line>: <what>" naming a line of the script.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "ads/ads_commands.h"
#include "app/app_types.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/runtime.h"
#include "engine/host/driver.h"
#include "engine/host/ui_commands.h"
#include "engine/render/sprite.h"
#include "tests/gallery/gallery_scene.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kFrameBudget = 240;  // four seconds of game time per input
const char* const kWhere = "fuzz.txt";
// The gallery template, read once (reading it is most of the cost of a fresh gallery); each
// input instantiates it into its own runtime, sprites and fonts loading there.
const engine::Template* widgets = nullptr;

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "driver invariant broken: %s: %s\n", what, detail.c_str());
    std::abort();
}

class FuzzHost final : public engine::DriverHost {
  public:
    explicit FuzzHost(engine::Runtime& runtime) : runtime_(runtime) {}
    engine::Runtime& runtime() override { return runtime_; }
    void RunFrame() override {
        if (++frames_ > kFrameBudget) throw engine::DriverError("the fuzzing frame budget is spent");
        runtime_.Frame(kStep);
    }
    double step() const override { return kStep; }
    void SetFocus(bool hasFocus) override {
        runtime_.screen().hasFocus = hasFocus;
        runtime_.SendFocus(hasFocus);
    }
    void Quit() override { runtime_.Quit(); }
    void Screenshot(const std::filesystem::path&) override {}

  private:
    engine::Runtime& runtime_;
    int frames_ = 0;
};

// "dump FILE.json" as the driver has it, minus opening FILE.
void AddDumpWithoutWriting(engine::Driver& driver) {
    engine::Driver* d = &driver;
    driver.AddCommand("dump", "dump FILE.json", "the whole scene tree (fuzzing: not written)",
                      [d](const engine::Driver::Args& args) {
                          if (args.size() != 1) throw engine::DriverError("usage: dump FILE.json");
                          const std::string text = d->Dump().dump(2);
                          if (text.empty()) Broken("an empty dump", args[0]);
                      });
}

// The line numbers of the script as the driver counts them (getline pieces).
int LineCount(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) ++count;
    return count;
}

void CheckOutcome(const std::string& script, int status, const std::string& messages) {
    if (status == 0) {
        if (!messages.empty()) Broken("a message from a script that passed", messages);
        return;
    }
    if (status != 1) Broken("a status other than 0 or 1", std::to_string(status));
    const std::string prefix = std::string(kWhere) + ":";
    if (messages.rfind(prefix, 0) != 0 || messages.back() != '\n' ||
        messages.find('\n') != messages.size() - 1)
        Broken("not one message naming the script", messages);
    const std::size_t colon = messages.find(':', prefix.size());
    int line = 0;
    try {
        line = std::stoi(messages.substr(prefix.size(), colon - prefix.size()));
    } catch (const std::exception&) {
        Broken("the message names no line", messages);
    }
    if (colon == std::string::npos || line < 1 || line > LineCount(script))
        Broken("the message names a line the script does not have", messages);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterAppTypes();
    engine::RegisterEngineTypes();
    const auto file = gallery::Folder() / "gallery.json";
    widgets = new engine::Template(engine::ReadJsonFile(file), file.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    engine::Runtime runtime(gallery::RuntimeOptions());
    engine::RegisterSpriteLoader(runtime.resources());
    runtime.screen().width = 540;
    runtime.screen().height = 960;
    runtime.screen().safeArea = {0, 0, 540, 960};
    engine::Instantiate(*widgets);
    runtime.Frame(kStep);
    FuzzHost host(runtime);
    engine::Driver driver(host);
    engine::AddUiCommands(driver);
    AddAdsDriverCommands(driver);
    AddDumpWithoutWriting(driver);

    // The driver prints state to stdout and failures to stderr; both stay in memory.
    std::ostringstream out, err;
    std::streambuf* const oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const oldErr = std::cerr.rdbuf(err.rdbuf());
    const int status = driver.RunText(script, kWhere);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    CheckOutcome(script, status, err.str());
    return 0;
}
