// The library of the user's own sounds: what it takes and what it refuses (and that a refusal
// stores nothing), titles, duplicates, the sounds folder, rename/remove/restore, two adding at
// once and an index that cannot be read.

#include "services/library/sound_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/audio_sound_files.h"

namespace {

namespace fs = std::filesystem;
using audio_test::Sine;
using audio_test::WriteBytes;
using audio_test::WriteSoundFile;
using services::ImportOutcome;
using services::SoundLibrary;
using test_support::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened reads as
// an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes half a second of a mono sine. It returns void because ASSERT_NE needs that, and a failed
// assert leaves only this helper, not the test that called it.
void WriteTagged(const fs::path& file, int format, const std::string& title, double hz = 440) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 48000;  // a rate every format takes (Opus has few)
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    // Set before the samples, since some formats store their tags ahead of the audio.
    if (!title.empty()) sf_set_string(out, SF_STR_TITLE, title.c_str());
    const auto samples = Sine(0.5, 1, 48000, hz);
    // The count is in frames. It equals the number of samples only because there is one channel.
    sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(out);
}

std::vector<std::string> Titles(SoundLibrary& library) {
    std::vector<std::string> titles;
    for (const auto& sound : library.sounds()) titles.push_back(sound.title);
    return titles;
}

// Lets a test pass a temporary library, which the overload above cannot bind to. Inside, the named
// parameter is an lvalue, so the call goes to that overload and does not recurse.
std::vector<std::string> Titles(SoundLibrary&& library) {
    return Titles(library);
}

class SoundLibraryTest : public ::testing::Test {
  protected:
    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in order of declaration.
    TempDir dir;
    fs::path data = dir / "data";
    fs::path in = dir / "in";
    // Only the input folder is made. The data folder is left to the library, so a test can tell
    // whether anything was stored.
    void SetUp() override { fs::create_directories(in); }
};

struct Refusal {
    const char* name;
    std::string bytes;  // empty: the case writes its own file
    const char* reason;
};

TEST_F(SoundLibraryTest, RefusedFilesAreNamedWithTheReasonAndStoreNothing) {
    const Refusal cases[] = {
        {"empty.wav", "", "the file is empty"},
        {"notes.mp3", "milk, eggs, a kazoo\n", "not a sound file (WAV, FLAC, Ogg Vorbis, Opus or MP3)"},
        {"cut.wav", "RIFF\x24\x00\x00\x00WAVEfmt ", "not a sound file"},
        {"surround.wav", "", "has 6 channels; only mono and stereo sounds play"},
        {"silent.wav", "", "holds no sound that can be played"},
        {"missing.ogg", "", "no such file"},
    };
    for (const Refusal& c : cases) {
        const fs::path file = in / c.name;
        const std::string name = c.name;
        // empty.wav is asked for by name because its bytes are empty on purpose, which otherwise
        // marks a case that writes its own file. missing.ogg matches none of these conditions and
        // is never written.
        if (!c.bytes.empty() || name == "empty.wav") WriteBytes(file, c.bytes);
        if (name == "surround.wav")
            WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 8000, Sine(0.1, 6, 8000));
        if (name == "silent.wav") WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {});
        SoundLibrary library(data);
        const ImportOutcome outcome = library.AddFile(file);
        EXPECT_EQ(outcome.kind, ImportOutcome::Kind::Refused) << c.name;
        EXPECT_THAT(outcome.reason, HasSubstr(c.reason)) << c.name;
        EXPECT_EQ(outcome.source, file);
    }
    // Looked at once, after all the cases. Refusing a file handed to AddFile leaves no index
    // behind, unlike a refusal inside the sounds folder, which ScanFolder remembers.
    EXPECT_FALSE(fs::exists(data / "library.json"));
    EXPECT_FALSE(fs::exists(data / "sounds") && !fs::is_empty(data / "sounds"));
}

TEST_F(SoundLibraryTest, EachFormatIsCopiedInTitledByItsTagOrItsNameAndKeptAcrossAReload) {
    struct Case {
        const char* name;
        int format;
        const char* tag;
        const char* title;
    };
    // With a title tag the title is the tag's text. Without one it is the file name less its
    // extension and with underscores as spaces, so door_bell.wav becomes "door bell". The stored
    // file keeps its name either way.
    std::vector<Case> cases = {
        {"door_bell.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "", "door bell"},
        {"gong.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "Big Gong", "Big Gong"},
        {"toot.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Toot Toot", "Toot Toot"},
        {"whistle.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, "", "whistle"},
    };
#ifdef SF_FORMAT_MPEG
    // Compiled only where libsndfile's header knows MP3, as the test has to write the file itself.
    // The accent checks that a title beyond ASCII survives the tag and the index.
    cases.push_back({"bell.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "Café Bell", "Café Bell"});
#endif
    double hz = 300;
    std::vector<std::string> expected;
    {
        // The inner scope ends this library before the reload below, so the titles compared there
        // can only come from disk.
        SoundLibrary library(data);
        for (const Case& c : cases) {
            const fs::path file = in / c.name;
            // The pitch is raised before it is used: 410 Hz for the first file, then 520, 630 and
            // so on.
            WriteTagged(file, c.format, c.tag, hz += 110);
            // Read before the import, so both the copy and the source are compared with what was
            // there beforehand.
            const std::string original = ReadBytes(file);
            const auto outcome = library.AddFile(file);
            ASSERT_EQ(outcome.kind, ImportOutcome::Kind::Added) << c.name << ": " << outcome.reason;
            EXPECT_EQ(outcome.sound.title, c.title);
            EXPECT_EQ(outcome.sound.file, c.name);
            EXPECT_EQ(ReadBytes(data / "sounds" / c.name), original) << "the copy is the file's bytes";
            EXPECT_EQ(ReadBytes(file), original) << "the original is only read";
            // Accepts 0.44 to 0.56 seconds, which leaves room for the padding lossy codecs add.
            EXPECT_NEAR(outcome.sound.seconds, 0.5, 0.06) << c.name;
            expected.push_back(c.title);
        }
    }
    SoundLibrary reloaded(data);
    EXPECT_EQ(Titles(reloaded), expected);
}

TEST_F(SoundLibraryTest, TheSameContentIsRecognisedAndTitlesAndNamesStayUnique) {
    WriteSoundFile(in / "honk.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, Sine(0.2, 1, 8000, 300));
    fs::create_directories(in / "other");
    fs::copy_file(in / "honk.wav", in / "other" / "copy of honk.wav");
    WriteSoundFile(in / "other" / "honk.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                   Sine(0.2, 1, 8000, 500));

    SoundLibrary library(data);
    // Two arguments give three outcomes, because the folder is expanded to its files in name
    // order. "copy of honk.wav" has the bytes of the first file and is a duplicate despite its
    // name. other/honk.wav has new content but a taken name, so the title becomes "honk (2)" and
    // the file "honk-2.wav".
    const auto outcomes = library.Add({in / "honk.wav", in / "other"});
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].kind, ImportOutcome::Kind::Added);
    EXPECT_EQ(outcomes[1].kind, ImportOutcome::Kind::Duplicate);
    EXPECT_EQ(outcomes[1].sound.title, "honk") << "a duplicate names the sound it repeats";
    EXPECT_EQ(outcomes[2].kind, ImportOutcome::Kind::Added);
    EXPECT_EQ(outcomes[2].sound.title, "honk (2)");
    EXPECT_EQ(outcomes[2].sound.file, "honk-2.wav");
    EXPECT_THAT(Titles(library), ElementsAre("honk", "honk (2)"));
}

TEST_F(SoundLibraryTest, FilesPutIntoTheSoundsFolderAreTakenInPlaceAndRefusalsAreRemembered) {
    fs::create_directories(data / "sounds" / "pack");
    WriteSoundFile(data / "sounds" / "pack" / "boing.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                   Sine(0.2, 1, 8000));
    WriteBytes(data / "sounds" / "readme.txt", "my sounds\n");
    WriteBytes(data / "sounds" / ".hidden.wav", "skipped");

    SoundLibrary library(data);
    // The scan goes into subfolders and records the path relative to the sounds folder. The dot
    // file gives no outcome at all, not even a refusal, hence 2 and not 3.
    const auto first = library.ScanFolder();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, ImportOutcome::Kind::Added);
    EXPECT_EQ(first[0].sound.file, "pack/boing.wav") << "taken where it is, not copied";
    EXPECT_EQ(first[1].kind, ImportOutcome::Kind::Refused);
    EXPECT_EQ(first[1].source.filename(), "readme.txt");
    EXPECT_TRUE(library.ScanFolder().empty()) << "known and refused files are not read again";
    SoundLibrary reloaded(data);
    EXPECT_TRUE(reloaded.ScanFolder().empty()) << "the refusal is remembered in the index";
    EXPECT_THAT(Titles(reloaded), ElementsAre("boing"));
}

TEST_F(SoundLibraryTest, RenameRemoveAndRestore) {
    WriteSoundFile(in / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, Sine(0.2, 1, 8000, 300));
    // A different pitch from a.wav, because equal bytes would be reported as a duplicate and both
    // ids would be the same.
    WriteSoundFile(in / "b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, Sine(0.2, 1, 8000, 400));
    SoundLibrary library(data);
    const std::string a = library.AddFile(in / "a.wav").sound.id;
    const std::string b = library.AddFile(in / "b.wav").sound.id;

    // Rename trims the title and returns the one really stored, which may differ from the one
    // asked for. Callers should show the returned title.
    EXPECT_EQ(library.Rename(a, "  Boing  "), "Boing");
    EXPECT_EQ(library.Rename(b, "Boing"), "Boing (2)") << "a title taken by another sound gets a number";
    EXPECT_EQ(library.Rename(a, "Boing"), "Boing") << "a sound keeps its own title";
    // A title that is blank after trimming and an unknown id both give nullopt, so the result
    // alone does not tell them apart.
    EXPECT_EQ(library.Rename(a, "   "), std::nullopt);
    EXPECT_EQ(library.Rename("nope", "x"), std::nullopt);

    // The returned value is what Restore needs to bring the sound back, so it has to be kept for
    // as long as an undo is offered.
    const auto removed = library.Remove(a);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(fs::exists(data / "sounds" / "a.wav"));
    EXPECT_TRUE(library.ScanFolder().empty()) << "a removed file waiting for an undo is not taken back";
    EXPECT_THAT(Titles(library), ElementsAre("Boing (2)"));
    EXPECT_TRUE(library.Restore(*removed));
    EXPECT_TRUE(fs::exists(data / "sounds" / "a.wav"));
    // Read through a new library, so the index on disk is what counts. The restored sound comes
    // back at the end of the list, not in its old place.
    EXPECT_THAT(Titles(SoundLibrary(data)), ElementsAre("Boing (2)", "Boing"));

    ASSERT_TRUE(library.Remove(b));
    // Ends the chance of an undo: the folder that holds removed files is gone, and the index keeps
    // only the remaining sound.
    library.EmptyRemoved();
    EXPECT_FALSE(fs::exists(data / "sounds" / ".removed"));
    EXPECT_THAT(Titles(SoundLibrary(data)), ElementsAre("Boing"));
}

// The 300 Hz a.wav is added and removed, then a 600 Hz file takes over the name a.wav. Restoring
// the first must give it another file name, since moving it back to the old one would destroy the
// newer sound.
TEST_F(SoundLibraryTest, ASoundComingBackDoesNotTakeTheNameOfOneAddedSince) {
    WriteSoundFile(in / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, Sine(0.2, 1, 8000, 300));
    fs::create_directories(in / "other");
    WriteSoundFile(in / "other" / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                   Sine(0.2, 1, 8000, 600));
    SoundLibrary library(data);
    const auto removed = library.Remove(library.AddFile(in / "a.wav").sound.id);
    ASSERT_TRUE(removed);
    const auto added = library.AddFile(in / "other" / "a.wav");
    ASSERT_EQ(added.sound.file, "a.wav") << "the name was free while the first waited for an undo";

    ASSERT_TRUE(library.Restore(*removed));
    EXPECT_EQ(ReadBytes(data / "sounds" / "a.wav"), ReadBytes(in / "other" / "a.wav")) << "not overwritten";
    SoundLibrary reread(data);
    ASSERT_EQ(reread.sounds().size(), 2u);
    // The id is the same before removal and after restoring, whatever the file is now called, so
    // the sound is looked up by id and its path taken from FileOf.
    const auto* back = reread.Find(removed->id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ReadBytes(reread.FileOf(*back)), ReadBytes(in / "a.wav"));
}

// Two processes on one data folder (`honkaroo add` while the app imports a drop), here two
// libraries on two threads, each adding files whose names the other uses too.
TEST_F(SoundLibraryTest, TwoAddingAtOnceLoseNeitherTheOthersEntriesNorItsFiles) {
    constexpr int kEach = 6;
    for (int side = 0; side < 2; ++side) {
        fs::create_directories(in / std::to_string(side));
        // Both sides use the same six file names. The pitches run from 200 to 450 Hz on side 0 and
        // from 213 to 463 Hz on side 1 and never meet, so no file is a duplicate and all twelve
        // must be stored.
        for (int i = 0; i < kEach; ++i)
            WriteSoundFile(in / std::to_string(side) / ("honk" + std::to_string(i) + ".wav"),
                           SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                           Sine(0.5, 1, 8000, 200 + 50 * i + 13 * side));
    }
    std::vector<std::thread> adders;
    for (int side = 0; side < 2; ++side) {
        // Each thread builds its own library, so the two share only the folder on disk. kEach
        // needs no capture because it is a compile-time constant.
        adders.emplace_back([this, side] {
            SoundLibrary library(data);
            for (int i = 0; i < kEach; ++i)
                library.AddFile(in / std::to_string(side) / ("honk" + std::to_string(i) + ".wav"));
        });
    }
    // Both threads must be done before the index is read, and a std::thread destroyed while still
    // joinable ends the program.
    for (auto& adder : adders) adder.join();

    SoundLibrary library(data);
    ASSERT_EQ(library.sounds().size(), 2u * kEach);
    std::set<std::string> files;
    for (const auto& sound : library.sounds()) {
        files.insert(sound.file);
        // A sound's id is the hash of its content. If one side had overwritten the other's file,
        // the entry would still be listed but its bytes would no longer match its id.
        EXPECT_EQ(services::ContentHash(ReadBytes(library.FileOf(sound))), sound.id)
            << sound.file << " holds another sound's bytes";
    }
    // The set merges equal names, so two entries pointing at one file would make it smaller than
    // 12.
    EXPECT_EQ(files.size(), 2u * kEach) << "every sound has a file of its own";
}

// Text that is not JSON, another version number, a path that climbs out of the sounds folder, and
// an entry with too few fields. A single bad entry makes the whole index count as unreadable.
TEST_F(SoundLibraryTest, AnIndexThatCannotBeReadIsKeptAsideAndTheLibraryStartsEmpty) {
    const std::string cases[] = {
        "not json",
        R"({"version": 2, "sounds": []})",
        R"({"version": 1, "sounds": [["id", "t", "../../etc/passwd", null, 1]]})",
        R"({"version": 1, "sounds": [["id", "t"]]})",
    };
    for (const std::string& text : cases) {
        // Starts each case from an empty folder; files kept aside by earlier cases would otherwise
        // add to the count below.
        fs::remove_all(data);
        fs::create_directories(data);
        WriteBytes(data / "library.json", text);
        services::LibraryIndex index(data / "library.json");
        std::vector<std::string> warnings;
        // Set before the first call to sounds(), so that the warning about the unreadable file
        // reaches this list.
        index.SetWarn([&](const std::string& w) { warnings.push_back(w); });
        EXPECT_TRUE(index.sounds().empty()) << text;
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_THAT(warnings[0], HasSubstr("library.json cannot be read"));
        EXPECT_FALSE(fs::exists(data / "library.json")) << "kept aside, not overwritten";
        int kept = 0;
        // rfind with position 0 can match only at the start, so this counts names beginning with
        // the prefix, whatever suffix follows.
        for (const auto& entry : fs::directory_iterator(data))
            kept += entry.path().filename().string().rfind("library.json.unreadable-", 0) == 0 ? 1 : 0;
        EXPECT_EQ(kept, 1) << text;
    }
}

// Ids in the index are these hashes, so the exact values are pinned: another hash would no longer
// match the sounds already stored. The last check shows that the order of the bytes matters, not
// just which ones occur.
TEST(ContentHashTest, SixteenHexDigitsThatFollowTheBytes) {
    EXPECT_EQ(services::ContentHash(""), "cbf29ce484222325");
    EXPECT_EQ(services::ContentHash("a"), "af63dc4c8601ec8c");
    EXPECT_NE(services::ContentHash("ab"), services::ContentHash("ba"));
}

}  // namespace
