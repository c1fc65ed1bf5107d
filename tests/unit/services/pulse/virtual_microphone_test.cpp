/*
 * Checks how the app recognises its own sound modules and devices by text alone, and how a
 * connection attempt ends when no server answers. The first two tests need no sound server; the
 * last one points the client library at a socket that does not exist.
 */
#include "services/pulse/virtual_microphone.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

using services::VirtualMicrophone;

// The tag in a module's arguments is what tells the app's leftovers from everyone else's.
TEST(VirtualMicrophoneTag, FindsTheOwnerInAModulesArgumentsOnly) {
    // An owner of 0 means none was found: the tag is missing, has no number after it, or belongs
    // to another prefix.
    struct Case {
        const char* argument;
        int owner;
    } cases[] = {
        {"sink_name=honkaroo_sounds_42 sink_properties='device.description=\"Honkaroo sounds\" "
         "honkaroo.owner=42'",
         42},
        {"source=a sink=b sink_input_properties='media.name=\"x\" honkaroo.owner=1234567'", 1234567},
        {"sink_name=speakers sink_properties=device.description=speakers", 0},
        {"sink_properties='honkaroo.owner='", 0},
        {"sink_properties='other.owner=5'", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualMicrophone::OwnerOf(c.argument), c.owner) << c.argument;
}

TEST(VirtualMicrophoneTag, TheAppsOwnDevicesAreKnownByTheirDescriptions) {
    EXPECT_TRUE(VirtualMicrophone::IsOwnDevice("Honkaroo sounds"));
    EXPECT_TRUE(VirtualMicrophone::IsOwnDevice("Honkaroo sounds #2"));  // OpenAL's name for a second one
    EXPECT_TRUE(VirtualMicrophone::IsOwnDevice("Honkaroo Microphone mix"));
    EXPECT_FALSE(VirtualMicrophone::IsOwnDevice("Built-in Audio Analog Stereo"));
    EXPECT_FALSE(VirtualMicrophone::IsOwnDevice("speakers"));
}

TEST(PulseConnection, WithoutAServerItSaysSoInsteadOfThrowing) {
    const char* before = std::getenv("PULSE_SERVER");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("PULSE_SERVER", ("unix:/nonexistent/honkaroo-" + std::to_string(getpid())).c_str(), 1);
    std::string whyNot;
    auto server = services::PulseConnection::Connect("test", whyNot);
    // An unset variable is removed again rather than left empty, so later tests in this process
    // see what was there before.
    if (before) {
        setenv("PULSE_SERVER", saved.c_str(), 1);
    } else {
        unsetenv("PULSE_SERVER");
    }
    EXPECT_EQ(server, nullptr);
    EXPECT_NE(whyNot.find("no sound server"), std::string::npos) << whyNot;
}
