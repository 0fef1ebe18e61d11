/*
 * Fake back-ends that play nothing and append each playback call to a log the test owns. Loading
 * and the player queries are answered directly and leave no entry, so the log holds only what was
 * asked to sound, stop or restart. Both classes can share one log, which then shows the order of
 * calls across them.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "recording_prompter.h"
#include "sound/sound_back_ends.h"

namespace kov::test {

// Every call the cues make of a back-end, in order, as text.
using CallLog = std::vector<std::string>;

// Loads succeed for files that exist; the players can be made to fail
// their initialisation.
class RecordingDirectX : public DirectXPlayers {
public:
    RecordingDirectX(CallLog& log, bool bEffectPlayer, bool bMusicPlayer)
        : m_log(log), m_bEffectPlayer(bEffectPlayer), m_bMusicPlayer(bMusicPlayer)
    {
    }
    bool HasEffectPlayer() const override { return m_bEffectPlayer; }
    bool HasMusicPlayer() const override { return m_bMusicPlayer; }
    bool LoadWave(const std::string& strPath) override { return std::filesystem::exists(strPath); }
    bool LoadMidi(const std::string& strPath, int nRepeats) override
    {
        // Only an endless repeat count of -1 is accepted, so a caller that passes another count
        // sees a failed load even though the file exists.
        return nRepeats == -1 && std::filesystem::exists(strPath);
    }
    void PlayEffect(int n) override { Log("PlayEffect", n); }
    void StopAll() override { m_log.push_back("StopAll"); }
    void PlayMusic(int n) override { Log("PlayMusic", n); }
    void ResumeMusic(int n) override { Log("ResumeMusic", n); }
    void MarkRestart(int n) override { Log("MarkRestart", n); }
    void StopMusic() override { m_log.push_back("StopMusic"); }

private:
    // Tests compare this text exactly: PlayEffect with 3 gives "PlayEffect(3)", with no spaces.
    void Log(const char* szName, int n) { m_log.push_back(std::string(szName) + "(" + std::to_string(n) + ")"); }

    CallLog& m_log;
    bool m_bEffectPlayer;
    bool m_bMusicPlayer;
};

class RecordingMedia : public MediaPlayers {
public:
    explicit RecordingMedia(CallLog& log) : m_log(log) {}
    bool Open(int /*nSlot*/, const std::string& strPath) override { return std::filesystem::exists(strPath); }
    void Rewind(int n) override { m_log.push_back("Rewind(" + std::to_string(n) + ")"); }
    void Play(int n, bool bNotify) override
    {
        // Play(2, true) is logged as "Play(2,notify)" and Play(2, false) as "Play(2)".
        m_log.push_back("Play(" + std::to_string(n) + (bNotify ? ",notify)" : ")"));
    }
    void Stop(int n) override { m_log.push_back("Stop(" + std::to_string(n) + ")"); }

private:
    // Held by reference, so the log must outlive this object.
    CallLog& m_log;
};

} // namespace kov::test
