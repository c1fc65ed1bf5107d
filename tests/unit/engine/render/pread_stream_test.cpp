/*
 * Checks the SDL stream that OpenPreadStream makes from a file: where seeks and reads leave the
 * offset, what reads near the end return, and which paths are refused. Each test writes its own
 * files in a temporary folder and goes through SDL's RWops calls alone, so how the stream buffers
 * stays out of sight. A refusal is a null stream with the reason in the error string.
 */
#include "engine/render/pread_stream.h"

#include <SDL2/SDL_rwops.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace engine {
namespace {

// Reads land where the last seek or read left the offset, as with any SDL stream.
TEST(PreadStream, ReadsWhereItWasSoughtAndStopsAtTheEnd) {
    const test_support::TempDir folder{"honkaroo-pread"};
    std::ofstream(folder / "face.ttf", std::ios::binary) << "0123456789";
    std::string error;
    SDL_RWops* stream = OpenPreadStream(folder / "face.ttf", error);
    ASSERT_NE(stream, nullptr) << error;
    EXPECT_EQ(SDL_RWsize(stream), 10);
    char buffer[8] = {};
    EXPECT_EQ(SDL_RWseek(stream, 3, RW_SEEK_SET), 3);
    EXPECT_EQ(SDL_RWread(stream, buffer, 1, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_EQ(SDL_RWtell(stream), 7);
    // Two back from the end of ten bytes is offset 8, so the read of eight below gets only "89"
    // and leaves the offset at 10.
    EXPECT_EQ(SDL_RWseek(stream, -2, RW_SEEK_END), 8);
    EXPECT_EQ(SDL_RWread(stream, buffer, 1, 8), 2u) << "a read past the end gives what there is";
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(SDL_RWseek(stream, -1, RW_SEEK_CUR), 9);
    EXPECT_EQ(SDL_RWread(stream, buffer, 2, 1), 0u) << "no whole object of two bytes is left";
    // The offset is at most 10 here, so going back 20 lands before the start of the file, which
    // must be an error.
    EXPECT_LT(SDL_RWseek(stream, -20, RW_SEEK_CUR), 0);
    EXPECT_EQ(SDL_RWwrite(stream, "x", 1, 1), 0u);
    EXPECT_EQ(SDL_RWclose(stream), 0);
}

// Small reads inside and across the piece it keeps, and reads larger than that piece, all give
// the file's bytes.
TEST(PreadStream, EveryReadGivesTheFilesBytesWhereverItFalls) {
    const test_support::TempDir folder{"honkaroo-pread"};
    std::string bytes(30000, '\0');
    // 251 is prime and does not divide 7919, so the values repeat only every 251 bytes. Bytes
    // taken from an offset wrong by a power of two therefore never match.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
    std::ofstream(folder / "big.ttf", std::ios::binary) << bytes;
    std::string error;
    SDL_RWops* stream = OpenPreadStream(folder / "big.ttf", error);
    ASSERT_NE(stream, nullptr) << error;
    struct Piece {
        Sint64 at;
        std::size_t length;
    };
    // The order jumps back and forth, so bytes kept from one read may be wrong for the next.
    // 8180+30 crosses 8192, 16383+2 crosses 16384, and 29990+10 ends exactly at the end of the
    // file.
    for (const Piece p : {Piece{0, 12}, Piece{8, 40}, Piece{8180, 30}, Piece{4000, 12000}, Piece{100, 4},
                          Piece{29990, 10}, Piece{16383, 2}, Piece{0, 30000}}) {
        std::string got(p.length, '?');
        ASSERT_EQ(SDL_RWseek(stream, p.at, RW_SEEK_SET), p.at);
        ASSERT_EQ(SDL_RWread(stream, got.data(), 1, p.length), p.length) << p.at;
        EXPECT_EQ(got, bytes.substr(static_cast<std::size_t>(p.at), p.length)) << p.at << "+" << p.length;
        EXPECT_EQ(SDL_RWtell(stream), p.at + static_cast<Sint64>(p.length));
    }
    EXPECT_EQ(SDL_RWclose(stream), 0);
}

TEST(PreadStream, RefusesWhatIsNoReadableRegularFile) {
    const test_support::TempDir folder{"honkaroo-pread"};
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever.
    // The refusal has to come without such a wait.
    ASSERT_EQ(::mkfifo((folder / "pipe.ttf").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* says;
    };
    for (const Case& c : {Case{"missing.ttf", "No such file"}, Case{"pipe.ttf", "not a regular file"},
                          Case{".", "not a regular file"}}) {
        std::string error;
        EXPECT_EQ(OpenPreadStream(folder / c.name, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace engine
