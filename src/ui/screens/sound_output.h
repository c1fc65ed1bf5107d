#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/singleton.h"
#include "services/pulse/virtual_microphone.h"

// Where the board's sounds go: the output chosen in the settings (falling back to the default
// with a message while it is gone, and back once it returns) and, with the switch on, also
// into the virtual microphone "Honkaroo Microphone". At start it removes what a killed run
// left on the sound server. The fields are its state as `print SoundOutput` shows it.
class SoundOutput : public Torvane::Base::DesignPattern::SingletonScenelet<SoundOutput> {
    REFLECT_DERIVED(SoundOutput, engine::Behaviour, output, playingOn, fellBack, microphone, voice,
                    whyNoVoice, microphoneAvailable, whyNoMicrophone, microphoneModules, leftoversRemoved,
                    lastMessage)
  public:
    // The chosen output ("" for the default), as stored.
    std::string output;
    // What the mixer plays to now: an output's name, "" for the default, "loopback" headless.
    std::string playingOn;
    // The chosen output is gone and the default plays instead.
    bool fellBack = false;
    bool microphone = false;
    bool voice = true;
    // Why the user's microphone is not mixed in although asked for, or "".
    std::string whyNoVoice;
    bool microphoneAvailable = false;
    std::string whyNoMicrophone;
    int microphoneModules = 0;
    int leftoversRemoved = 0;
    std::string lastMessage;

    ~SoundOutput() override;

    // The outputs a user can choose (the app's own sinks left out), the default first marked.
    std::vector<std::string> Outputs() const;
    std::string DefaultOutput() const;

    // Stores and applies the choice ("" for the default).
    void Choose(const std::string& name);
    // Stores the switch and turns the microphone on or off; false (with a message) when it
    // cannot be turned on.
    bool SetMicrophone(bool on);
    void SetVoice(bool on);

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

  private:
    bool TurnMicrophone(bool on);
    // Moves the mixer to `name`, or the default when that fails; returns whether `name` plays.
    bool MixTo(const std::string& name);
    void WatchOutput();
    void Message(const std::string& text);
    void RefreshState();
    bool mixesInRealTime() const;

    std::unique_ptr<services::VirtualMicrophone> mic_;
    double nextCheck_ = 0;
};
