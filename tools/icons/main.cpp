// honkaroo-icons: renders colour emoji into square PNG icons with a transparent background.
//
//   honkaroo-icons --list FILE --out DIR [--font FILE] [--size N] [--margin N]
//
// Each emoji is drawn at the font's native strike, cropped to its visible pixels, scaled to
// fill the square less the margin, and centred, so every icon has the same visual weight.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "emoji_font.h"
#include "icon_list.h"
#include "image.h"
#include "png_file.h"

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Settings from the command line, with the values used when a flag is absent. Size and margin in
// turn become the defaults for list rows that leave those cells out.
struct Options {
    std::string list;
    std::string out;
    std::string font = kDefaultFont;
    int size = 256;
    int margin = 16;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: honkaroo-icons --list FILE --out DIR [--font FILE] [--size N] [--margin N]\n"
                 "  FILE rows: <png path> TAB <hex code points> [TAB <size> [TAB <margin>]]\n");
}

// Accepts the text only if all of it is a number, so "12a" and "" fail. A minus sign does parse,
// which is why ParseOptions tests for negatives itself.
bool ParseNumber(const std::string& text, int* out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Each option takes a value, so this test can come before the flag is recognised. An
        // unknown flag in last place is therefore reported as needing a value.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "honkaroo-icons: %s needs a value\n", flag.c_str());
            return false;
        }
        // Steps over the value here, so the loop's own increment lands on the next flag. A
        // repeated flag overrides the earlier one.
        const std::string value = argv[++i];
        if (flag == "--list") {
            options->list = value;
        } else if (flag == "--out") {
            options->out = value;
        } else if (flag == "--font") {
            options->font = value;
        } else if (flag == "--size" || flag == "--margin") {
            int* target = flag == "--size" ? &options->size : &options->margin;
            if (!ParseNumber(value, target) || *target < 0) {
                std::fprintf(stderr, "honkaroo-icons: %s '%s' is not a whole number\n", flag.c_str(),
                             value.c_str());
                return false;
            }
        } else {
            std::fprintf(stderr, "honkaroo-icons: unknown option %s\n", flag.c_str());
            return false;
        }
    }
    if (options->list.empty() || options->out.empty()) {
        Usage();
        return false;
    }
    return true;
}

// Joiners and presentation selectors shape a sequence but have no glyph of their own.
bool IsFormatCharacter(char32_t c) {
    return c == 0x200D || c == 0xFE0E || c == 0xFE0F;
}

std::string Hex(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        char buffer[16];
        // The separator depends on whether anything was written yet, so a sequence reads "1F468
        // 200D". A space, eight hex digits and the terminator fit well within the buffer.
        std::snprintf(buffer, sizeof buffer, "%s%X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buffer;
    }
    return out;
}

// Renders one request; returns an empty string or what went wrong.
std::string RenderIcon(const icons::EmojiFont& font, const icons::IconRequest& request,
                       const std::string& out_dir) {
    // Checked before drawing because SDL_ttf draws a placeholder for a missing glyph instead of
    // failing. For 2764 FE0F only 2764 is looked up.
    for (char32_t c : request.emoji)
        if (!IsFormatCharacter(c) && !font.Provides(c)) return "the font has no glyph for U+" + Hex({c});
    std::string error;
    const icons::Image glyph = font.Render(request.emoji, &error);
    if (glyph.Empty()) return error.empty() ? "rendered nothing" : error;
    const icons::Box box = icons::ContentBox(glyph);
    // An empty box means no pixel rose above the threshold. Leaving here keeps zero sizes out of
    // the shape test and the crop below.
    if (box.width == 0) return "the glyph for " + Hex(request.emoji) + " has no visible pixels";
    // When the font cannot join a sequence, its parts are drawn side by side and the visible box
    // grows wide. A 300x100 box is refused; exactly twice as wide as high still passes.
    if (box.width > box.height * 2)
        return "code points " + Hex(request.emoji) +
               " rendered as several glyphs; the font has no single emoji for them";
    // Cropping first makes the margin count from the visible pixels, not from the blank space
    // around the glyph.
    const icons::Image icon = icons::FitCentered(icons::Crop(glyph, box), request.size, request.margin);
    return icons::SavePng(out_dir + "/" + request.output, icon);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Exit status 2 means a bad command line, 1 means something failed later, and 0 means no
    // errors at all.
    if (!ParseOptions(argc, argv, &options)) return 2;
    if (2 * options.margin >= options.size) {
        std::fprintf(stderr, "honkaroo-icons: margin %d leaves no room in a %d px icon\n", options.margin,
                     options.size);
        return 2;
    }

    std::vector<std::string> errors;
    // Rows that fail to parse do not stop the run: their messages wait in errors while the good
    // rows are rendered. A list that cannot be opened gives no requests and one message.
    const auto requests = icons::ReadIconList(options.list, options.size, options.margin, &errors);
    std::string error;
    auto font = icons::EmojiFont::Open(options.font, &error);
    if (!font) {
        std::fprintf(stderr, "honkaroo-icons: %s\n", error.c_str());
        return 1;
    }
    int written = 0;
    for (const auto& request : requests) {
        const std::string problem = RenderIcon(*font, request, options.out);
        if (problem.empty()) {
            ++written;
        } else {
            // Uses the same "<list>:<line>: " start as the parser's messages, so both kinds read
            // alike when printed together.
            errors.push_back(options.list + ":" + std::to_string(request.line) + ": " + request.output +
                             ": " + problem);
        }
    }
    // Closes the font by hand, since leaving it to the end of main would call TTF_CloseFont after
    // TTF_Quit.
    font.reset();
    TTF_Quit();

    for (const auto& message : errors) std::fprintf(stderr, "%s\n", message.c_str());
    std::printf("honkaroo-icons: wrote %d icon(s) to %s\n", written, options.out.c_str());
    // One bad row is enough for status 1, even though the other icons have been written.
    return errors.empty() ? 0 : 1;
}
