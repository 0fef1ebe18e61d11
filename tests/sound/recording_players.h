#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "recording_prompter.h"
#include "sound/sound_players.h"

namespace kov::test {

// Every call the cues make of the players, in order, as text.
using CallLog = std::vector<std::string>;

inline void LogCall(CallLog& log, const char* szName, int n, bool bNotify = false)
{
    log.push_back(std::string(szName) + "(" + std::to_string(n) + (bNotify ? ",notify)" : ")"));
}

// Loads succeed for files that exist.
class RecordingEffects : public C_DSound {
public:
    explicit RecordingEffects(CallLog& log) : m_log(log) {}
    bool LoadWave(const std::string& strPath) override { return std::filesystem::exists(strPath); }
    bool PlayEffect(int n) override
    {
        LogCall(m_log, "PlayEffect", n);
        return true;
    }
    void StopEffect(int n) override { LogCall(m_log, "StopEffect", n); }
    void RewindEffect(int n) override { LogCall(m_log, "RewindEffect", n); }

private:
    CallLog& m_log;
};

// Loads succeed for files that exist, and note how often each piece is to
// play; the instruments come at once.
class RecordingMusic : public C_DMusic {
public:
    RecordingMusic(CallLog& log, std::vector<int>& vRepeats) : m_log(log), m_vRepeats(vRepeats) {}
    bool LoadMidi(const std::string& strPath, int nRepeats) override
    {
        m_vRepeats.push_back(nRepeats);
        return std::filesystem::exists(strPath);
    }
    void LoadInstruments(std::function<void(bool)> fnDone) override { fnDone(true); }
    bool PlayMusic(int n) override
    {
        LogCall(m_log, "PlayMusic", n);
        return true;
    }
    bool ResumeMusic(int n) override
    {
        LogCall(m_log, "ResumeMusic", n);
        return true;
    }
    void MarkRestart(int n) override { LogCall(m_log, "MarkRestart", n); }
    void StopMusic() override { m_log.push_back("StopMusic"); }
    void PlayPiece(int n, bool bNotify) override { LogCall(m_log, "PlayPiece", n, bNotify); }
    void RewindPiece(int n) override { LogCall(m_log, "RewindPiece", n); }
    void StopPiece(int n) override { LogCall(m_log, "StopPiece", n); }

private:
    CallLog& m_log;
    std::vector<int>& m_vRepeats;
};

} // namespace kov::test
