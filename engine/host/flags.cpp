/*
 * Turns the command line into a HostOptions in one pass from left to right, throwing FlagError at
 * the first argument it cannot accept. Each value goes through a chain of stricter readers:
 * SplitOn cuts lists apart, Number insists that the whole text is a finite number, and PositiveInt
 * adds a range. Checks that involve two flags wait until the pass is over, so the order of flags
 * on the command line does not matter to them. The help text is kept here beside the parser.
 */
#include "engine/host/flags.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {
// Empty text gives no parts, while two separators in a row give an empty part between them:
// "0,,5,5" is four parts, and Number then refuses the second.
std::vector<std::string> SplitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

double Number(const std::string& flag, const std::string& text) {
    try {
        std::size_t used = 0;
        double value = std::stod(text, &used);
        // stod stops at the first character it cannot use, so "12px" gives 12 with used at 2 of 4
        // and is refused. It also reads "inf" and "nan", which isfinite turns away.
        if (used == text.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    // Reached both when stod throws (no number at all, or one out of range for a double) and when
    // the test above fails.
    throw FlagError(flag + ": '" + text + "' is not a number");
}

int PositiveInt(const std::string& flag, const std::string& text) {
    double value = Number(flag, text);
    // The number is read as a double, so "5.4e2" passes as 540; "540.5" fails the floor test and
    // "16385" the range.
    if (value < 1 || value > 16384 || value != std::floor(value)) {
        throw FlagError(flag + ": '" + text + "' is not a whole number from 1 to 16384");
    }
    return static_cast<int>(value);
}
}  // namespace

HostOptions ParseFlags(const std::vector<std::string>& args) {
    HostOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i onto the flag's value, so the loop does not read it again as an argument. Each
        // call consumes one argument, so a branch must call it just once. arg still refers to the
        // flag itself afterwards, which keeps later messages right.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw FlagError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--data-dir") {
            o.dataDir = value();
        } else if (arg == "--assets") {
            o.assets = value();
        } else if (arg == "--screen") {
            auto parts = SplitOn(value(), 'x');
            // The count is checked before the parts are indexed; "540" alone gives one part and
            // stops here.
            if (parts.size() != 2) throw FlagError("--screen: expected WxH, e.g. 540x960");
            o.width = PositiveInt("--screen", parts[0]);
            o.height = PositiveInt("--screen", parts[1]);
        } else if (arg == "--safe-area") {
            auto parts = SplitOn(value(), ',');
            if (parts.size() != 4) throw FlagError("--safe-area: expected X,Y,W,H in pixels");
            Rect r{static_cast<float>(Number("--safe-area", parts[0])),
                   static_cast<float>(Number("--safe-area", parts[1])),
                   static_cast<float>(Number("--safe-area", parts[2])),
                   static_cast<float>(Number("--safe-area", parts[3]))};
            // Only the signs can be judged at this point, since a --screen further along may still
            // change the size the area has to fit.
            if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0) {
                throw FlagError("--safe-area: X and Y must be 0 or more, W and H above 0");
            }
            o.safeArea = r;
        } else if (arg == "--seed") {
            double seed = Number("--seed", value());
            if (seed < 0 || seed != std::floor(seed))
                throw FlagError("--seed: expected a whole number of 0 or more");
            o.seed = static_cast<std::uint64_t>(seed);
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--script") {
            o.script = value();
            // A script implies a run without a window, whether or not --headless is given; --tour
            // does the same.
            o.headless = true;
        } else if (arg == "--step") {
            o.step = Number("--step", value());
            // The value is already in o, but the throw abandons o, so a refused step never reaches
            // the caller.
            if (o.step <= 0 || o.step > 1) throw FlagError("--step: expected seconds above 0 and at most 1");
        } else if (arg == "--audio-out") {
            o.audioOut = value();
        } else if (arg == "--tour") {
            o.tourDir = value();
            o.headless = true;
        } else if (arg == "--bench") {
            const double frames = Number("--bench", value());
            if (frames < 0 || frames > 1000000 || frames != std::floor(frames))
                throw FlagError("--bench: expected a whole number of frames from 0 to 1000000");
            // Zero frames is a valid request: the optional then holds 0 and still counts as set in
            // the checks after the loop.
            o.bench = static_cast<int>(frames);
        } else if (arg == "--virtual-mic") {
            o.virtualMic = true;
        } else if (arg == "--bench-script") {
            o.benchScript = value();
        } else if (arg == "--bench-seconds") {
            o.benchSeconds = Number("--bench-seconds", value());
            if (!(*o.benchSeconds > 0) || *o.benchSeconds > 3600)
                throw FlagError("--bench-seconds: expected seconds above 0 and at most 3600");
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad flag later on the line still throws even when
            // help was asked for.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg.rfind("--", 0) == 0) {
            // Only a leading "--" makes an unknown argument an error; other text, such as a
            // subcommand's name, is kept in order as positional.
            throw FlagError("unknown flag '" + arg + "' (see --help)");
        } else {
            o.positional.push_back(arg);
        }
    }
    // These tests ask whether a flag was given, not what its value is, and run after the loop so
    // that "--bench-script f --bench 10" is as good as the reverse.
    if (o.bench && (o.script || o.tourDir)) throw FlagError("--bench cannot run with --script or --tour");
    if (o.benchScript && !o.bench) throw FlagError("--bench-script needs --bench");
    if (o.benchSeconds && !o.bench) throw FlagError("--bench-seconds needs --bench");
    if (o.safeArea) {
        const Rect& r = *o.safeArea;
        // An area may touch the edges: on the default 540x960 screen, 0,40,540,920 reaches exactly
        // 540 and 960 and fits, while a height of 921 does not.
        if (r.x + r.width > static_cast<float>(o.width) || r.y + r.height > static_cast<float>(o.height)) {
            throw FlagError("--safe-area: the area does not fit in the screen");
        }
    }
    return o;
}

// The defaults quoted here (540x960, 1/60) repeat the initial values in HostOptions, so the two
// must change together.
std::string FlagsHelp() {
    return R"(  --data-dir DIR          where settings, favourites and service files live
                           (else $HONKAROO_DATA_DIR, $XDG_DATA_HOME/honkaroo, ~/.local/share/honkaroo)
  --assets DIR             the assets folder (default: found next to the program)
  --screen WxH             screen size in pixels (default 540x960)
  --safe-area X,Y,W,H      safe area in pixels, origin top left (default: the whole screen)
  --seed N                 seed of the random source (default: a new one each run)
  --headless               no window: run on the simulated clock
  --script FILE            run a driver script headless (implies --headless)
  --step SECONDS           simulated frame length (default 1/60)
  --audio-out FILE.wav     write what a user would have heard
  --tour DIR               headless guided tour: screenshots and an audio capture into DIR
  --bench FRAMES           start up, then run FRAMES idle frames on the app's start view; print
                           the time to the first drawn frame, the CPU time per idle frame and
                           the peak memory, one "name value" a line, and exit (in a window
                           where there is a display and no --headless)
  --virtual-mic            play into the virtual microphone for this run (the stored switch
                           stays as it is)
  --bench-script FILE      with --bench: run this driver script before the idle frames instead
                           of bringing up the start view, and print the idle CPU share and the
                           sound device's rate, period, latency and clip bytes as well
  --bench-seconds S        with --bench: the idle part lasts S seconds of real time in a window,
                           however few frames the loop runs in them (a still window runs none)
  --help, --version
)";
}

}  // namespace engine
