/*
 * Runs a SoundSystem with recording players in place of real ones and compares what they were
 * asked with tables of expected calls. A Setting names the files, players and switch values;
 * CueHarness turns it into a folder, a player factory and a SoundSystem, and calls SetUp in its
 * constructor. One table checks what start-up loads, shows in the menu and asks; the other
 * performs cues step by step and reads the shared call log after each. The current music is found
 * by making it play, which changes state, so that probe comes last or in a fresh harness.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recording_players.h"
#include "sound/sound_system.h"
#include "sound_fixtures.h"

namespace kov::test {
namespace {

// A program folder whose sounds folder holds the files named (empty files
// will do: the recording players only look whether they exist).
struct Setting {
    // Null means that no kov_snds.ini is written at all.
    const char* szIni = nullptr;
    // Order matters, as the cases drop files by position. Element 0 is the effect and element n is
    // music n, so erasing begin() + 2 takes away music01.mid and leaves the slots loaded as 1, 1,
    // 0, 1, 1.
    std::vector<std::string> vFiles = {"effect00.wav", "music00.mid", "music01.mid", "music02.mid", "music03.mid"};
    bool bEffectPlayer = true;
    bool bMusicPlayer = true;
    std::uint8_t bSoundEffect = 1;
    std::uint8_t bMusic = 1;
    PromptAnswer answer = PromptAnswer::Yes;
    // The music's instruments come when the test hands them in, not at once.
    bool bInstrumentsLate = false;
};

// Holds the report of the instruments for the test to give.
class LateMusic : public RecordingMusic {
public:
    LateMusic(CallLog& log, std::vector<int>& vRepeats, std::function<void(bool)>& fnReport)
        : RecordingMusic(log, vRepeats), m_fnReport(fnReport)
    {
    }
    // Keeps the callback instead of calling it, so SetUp returns while the outcome is still open.
    void LoadInstruments(std::function<void(bool)> fnDone) override { m_fnReport = std::move(fnDone); }

private:
    // Refers to the harness's own member, since the player is handed over to the SoundSystem and
    // the test holds no pointer to it afterwards.
    std::function<void(bool)>& m_fnReport;
};

// PlayBGM and StopBGM appear twice for their bool argument: the plain names pass false, Resume and
// Keep pass true.
enum class Op { PlayBGM, PlayBGMResume, StopBGM, StopBGMKeep, PlaySE, StopSE, ClickBGM, ClickSE, Notify };

// Owns what one SoundSystem touches. The player factory captures this and the players write into
// the log kept here, so a harness has to stay where it was built. Member order matters too:
// m_pSound is declared after the things its players write to, and so is destroyed before them.
class CueHarness {
public:
    explicit CueHarness(const Setting& setting)
        : m_bMusic(setting.bMusic), m_bSoundEffect(setting.bSoundEffect), m_prompter(setting.answer)
    {
        if (setting.szIni != nullptr)
            m_dir.Write("sounds/kov_snds.ini", std::string(setting.szIni));
        for (const std::string& strFile : setting.vFiles)
            m_dir.Write("sounds/" + strFile, Bytes{});
        // Holds setting by value, so the factory does not depend on the constructor's argument.
        // The count it keeps shows whether players were asked for at all.
        const auto fnMakePlayers = [this, setting](const std::string&, const std::string&, GuiTask) {
            ++m_nPlayersMade;
            SoundPlayers players;
            // A player that failed to start is shown by leaving its pointer null.
            if (setting.bEffectPlayer)
                players.pEffects = std::make_unique<RecordingEffects>(m_log);
            if (setting.bMusicPlayer && setting.bInstrumentsLate)
                players.pMusic = std::make_unique<LateMusic>(m_log, m_vRepeats, m_fnInstruments);
            else if (setting.bMusicPlayer)
                players.pMusic = std::make_unique<RecordingMusic>(m_log, m_vRepeats);
            return players;
        };
        m_pSound = std::make_unique<SoundSystem>(m_bMusic, m_bSoundEffect, fnMakePlayers);
        // The prompter's answer is fixed by now, so a set-up that asks gets its reply at once;
        // with PromptAnswer::No the result is false.
        m_bSetUp = m_pSound->SetUp(m_dir.Path().string(), m_prompter);
    }

    TempFolder m_dir;
    // The SoundSystem works on these two bytes directly: a click in the menu changes them here,
    // which SoundMenuClicks reads back.
    std::uint8_t m_bMusic;
    std::uint8_t m_bSoundEffect;
    RecordingPrompter m_prompter;
    CallLog m_log;
    std::vector<int> m_vRepeats; // as each piece was loaded
    int m_nPlayersMade = 0;
    std::function<void(bool)> m_fnInstruments;
    std::unique_ptr<SoundSystem> m_pSound;
    bool m_bSetUp = false;
};

void Perform(SoundSystem& sound, Op op, int n);

// The music held as current shows in what plays next: an end report plays
// it again, or with music off, switching it on resumes it.
int CurrentMusicShown(CueHarness& h)
{
    // Emptied first, so that only calls caused by the probe are read. The probe leaves its mark:
    // it starts the music, and with the item unchecked it also turns the switch on.
    h.m_log.clear();
    Perform(*h.m_pSound, h.m_pSound->Menu().bBGMChecked ? Op::Notify : Op::ClickBGM, 0);
    // No call means no current music. A disabled menu item ends here too, as its click is ignored.
    if (h.m_log.empty())
        return 0;
    // The last entry is the one that plays; in media mode a RewindPiece comes before it. From
    // PlayPiece(3,notify) the text after the bracket is "3,notify)", where stoi stops at the
    // comma, and 3 + 1 gives music 4.
    const std::string& strCall = h.m_log.back();
    return std::stoi(strCall.substr(strCall.find('(') + 1)) + 1;
}

// ---- start-up -------------------------------------------------------------

struct SetUpCase {
    const char* szName;
    Setting setting;
    int nSoundStyle;
    SoundMenu menu;
    std::vector<int> vLoaded; // effect 1, music 1 to 4
    bool bAsked;
    bool bResult;
};

// Works on a copy, so a table row starts from the defaults and states only what differs.
Setting With(Setting s, void (*fnChange)(Setting&))
{
    fnChange(s);
    return s;
}

std::vector<SetUpCase> SetUpCases()
{
    // The fields are filled in the order option enabled, BGM enabled, BGM checked, SE enabled, SE
    // checked. A row without effects thus reads true, true, true, false, false.
    const SoundMenu allOn{true, true, true, true, true};
    // Outside silent mode, a question is expected when a whole kind of sound is lost, not for one
    // gap: slots 1, 1, 0, 1, 1 ask nothing, while 1, 0, 0, 0, 0 ask. A kind with nothing loaded
    // has its item disabled and unchecked, and with both kinds lost the option itself is disabled.
    // A switch byte counts as on only when it is exactly 1, so 2 leaves BGM enabled but unchecked.
    return {
        {"no_ini_everything_loads", {}, 1, allOn, {1, 1, 1, 1, 1}, false, true},
        {"silent_mode",
         With({}, [](Setting& s) { s.szIni = "[Mode]\nSoundStyle=0\n"; }),
         0,
         {false, false, false, false, false},
         {0, 0, 0, 0, 0},
         false,
         true},
        {"media_player_mode",
         With({}, [](Setting& s) { s.szIni = "[Mode]\nSoundStyle=2\n"; }),
         2,
         allOn,
         {1, 1, 1, 1, 1},
         false,
         true},
        {"effect_missing_asks",
         With({}, [](Setting& s) { s.vFiles.erase(s.vFiles.begin()); }),
         1,
         {true, true, true, false, false},
         {0, 1, 1, 1, 1},
         true,
         true},
        {"effect_missing_answered_no",
         With({},
              [](Setting& s) {
                  s.vFiles.erase(s.vFiles.begin());
                  // The answer changes only the result of SetUp: menu and slots are the same as in
                  // the row answered Yes.
                  s.answer = PromptAnswer::No;
              }),
         1,
         {true, true, true, false, false},
         {0, 1, 1, 1, 1},
         true,
         false},
        {"one_music_missing_does_not_ask",
         With({}, [](Setting& s) { s.vFiles.erase(s.vFiles.begin() + 2); }),
         1,
         allOn,
         {1, 1, 0, 1, 1},
         false,
         true},
        {"all_music_missing",
         With({}, [](Setting& s) { s.vFiles = {"effect00.wav"}; }),
         1,
         {true, false, false, true, true},
         {1, 0, 0, 0, 0},
         true,
         true},
        {"nothing_loads_disables_the_menu",
         With({}, [](Setting& s) { s.vFiles.clear(); }),
         1,
         {false, false, false, false, false},
         {0, 0, 0, 0, 0},
         true,
         true},
        {"switches_off_stay_unchecked",
         With({},
              [](Setting& s) {
                  s.bMusic = 0;
                  s.bSoundEffect = 0;
              }),
         1,
         {true, true, false, true, false},
         {1, 1, 1, 1, 1},
         false,
         true},
        {"switch_byte_other_than_one_is_off",
         With({}, [](Setting& s) { s.bMusic = 2; }),
         1,
         {true, true, false, true, true},
         {1, 1, 1, 1, 1},
         false,
         true},
        {"effect_player_failed",
         With({}, [](Setting& s) { s.bEffectPlayer = false; }),
         1,
         {true, true, true, false, false},
         {0, 1, 1, 1, 1},
         true,
         true},
        {"music_player_failed",
         With({}, [](Setting& s) { s.bMusicPlayer = false; }),
         1,
         {true, false, false, true, true},
         {1, 0, 0, 0, 0},
         true,
         true},
        {"names_from_the_ini",
         With({},
              [](Setting& s) {
                  // The folder has no effect00.wav, so slot 0 can load only through the ini's
                  // name, to which .wav is added. It does have music03.mid, yet slot 4 is expected
                  // empty: the BGM_03 line wins over the default name.
                  s.szIni = "[Effect]\nSE_00=boom\n[Music]\nBGM_03=\n";
                  s.vFiles = {"boom.wav", "music00.mid", "music03.mid"};
              }),
         1,
         allOn,
         {1, 1, 0, 0, 0},
         false,
         true},
        // The media players share one output: without it, none plays.
        {"media_mode_without_an_output",
         With({},
              [](Setting& s) {
                  s.szIni = "[Mode]\nSoundStyle=2\n";
                  // Only the effect player is withheld. The music player is still made, and yet no
                  // music slot may count as loaded.
                  s.bEffectPlayer = false;
              }),
         2,
         {false, false, false, false, false},
         {0, 0, 0, 0, 0},
         true,
         true},
        {"media_mode_nothing_loads",
         With({},
              [](Setting& s) {
                  s.szIni = "[Mode]\nSoundStyle=2\n";
                  s.vFiles.clear();
              }),
         2,
         {false, false, false, false, false},
         {0, 0, 0, 0, 0},
         true,
         true},
    };
}

class SoundSetUpTable : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(SoundSetUpTable, LoadsSetsTheMenuAndWarns)
{
    const SetUpCase& c = GetParam();
    CueHarness h(c.setting);
    EXPECT_EQ(h.m_bSetUp, c.bResult);
    // The mode shows in how the pieces are to play: looping in the synth,
    // or once for each Play of a media player.
    const bool bAnyMusic = std::count(c.vLoaded.begin() + 1, c.vLoaded.end(), 1) > 0;
    // Rows without loaded music are passed over, since there may be no music player to note
    // anything. Otherwise an entry is expected for each of the BGM_NUM pieces, even where a file
    // is missing.
    if (bAnyMusic) {
        EXPECT_EQ(h.m_vRepeats, std::vector<int>(BGM_NUM, c.nSoundStyle == kSoundDirectX ? -1 : 0));
    }
    const SoundMenu& menu = h.m_pSound->Menu();
    EXPECT_EQ(menu.bOptionEnabled, c.menu.bOptionEnabled);
    EXPECT_EQ(menu.bBGMEnabled, c.menu.bBGMEnabled);
    EXPECT_EQ(menu.bBGMChecked, c.menu.bBGMChecked);
    EXPECT_EQ(menu.bSEEnabled, c.menu.bSEEnabled);
    EXPECT_EQ(menu.bSEChecked, c.menu.bSEChecked);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(h.m_pSound->IsLoaded(i), c.vLoaded[static_cast<size_t>(i)] == 1) << "slot " << i;
    // Stops the test on a mismatch, because the check below indexes the first question.
    ASSERT_EQ(h.m_prompter.Asked().size(), c.bAsked ? 1u : 0u);
    if (c.bAsked) {
        const RecordingPrompter::Question& q = h.m_prompter.Asked()[0];
        EXPECT_EQ(q.strText, "サウンドが一部または全て演奏できません。\nゲームを開始しますか？");
        EXPECT_EQ(q.strTitle, "KOVARINE - 警告");
        EXPECT_EQ(q.icon, PromptIcon::Warning);
        EXPECT_EQ(q.buttons, PromptButtons::YesNo);
    }
    // Start-up reads the switch bytes but never changes them.
    EXPECT_EQ(h.m_bMusic, c.setting.bMusic);
    EXPECT_EQ(h.m_bSoundEffect, c.setting.bSoundEffect);
    // A player that fails still counts as one call of the factory; only silent mode must not call
    // it.
    EXPECT_EQ(h.m_nPlayersMade, c.nSoundStyle == kSoundSilent ? 0 : 1);
    EXPECT_TRUE(h.m_log.empty()) << "set-up plays nothing";
    // Has to stay last: the probe clears the log and, with music unchecked, clicks the switch on,
    // so the checks above would no longer see what set-up left.
    EXPECT_EQ(CurrentMusicShown(h), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundSetUpTable, ::testing::ValuesIn(SetUpCases()),
                         [](const auto& info) { return std::string(info.param.szName); });

// ---- cues -----------------------------------------------------------------

// One step of a cue sequence: the call, then what the players must have
// been asked and which music is current afterwards.

struct Step {
    Op op;
    // Counts from 1 while the players count from 0: PlayBGM with 4 is logged as PlayMusic(3).
    // Stops, clicks and Notify ignore it.
    int n;
    CallLog vExpected;
    // Counts from 1 as well, with 0 for no current music.
    int nCurBGM;
};

struct CueCase {
    const char* szName;
    const char* szIni;
    std::vector<Step> vSteps;
    std::vector<std::string> vMissing;
};

void Perform(SoundSystem& sound, Op op, int n)
{
    switch (op) {
    case Op::PlayBGM:
        sound.PlayBGM(n, false);
        break;
    case Op::PlayBGMResume:
        sound.PlayBGM(n, true);
        break;
    case Op::StopBGM:
        sound.StopBGM(false);
        break;
    case Op::StopBGMKeep:
        sound.StopBGM(true);
        break;
    case Op::PlaySE:
        sound.PlaySE(n);
        break;
    case Op::StopSE:
        sound.StopSE();
        break;
    case Op::ClickBGM:
        sound.mnuOptBGMClick();
        break;
    case Op::ClickSE:
        sound.mnuOptSEClick();
        break;
    case Op::Notify:
        sound.mpMidiBGMxxNotify();
        break;
    }
}

const char* kMode2 = "[Mode]\nSoundStyle=2\n";
const char* kMode0 = "[Mode]\nSoundStyle=0\n";

// A music cue that cannot be played also drops the current music: PlayBGM with 5, or with a
// missing file, logs nothing and leaves 0, so a later StopBGM logs nothing either. In media mode
// the end report is what loops a piece: Notify while music 2 is current logs RewindPiece(1) and
// PlayPiece(1,notify). With effects off, PlaySE still rewinds in media mode but logs nothing in
// DirectX mode.
std::vector<CueCase> CueCases()
{
    // MarkRestart carries the piece that was current before, or -1 for none: going from music 4 to
    // 1 logs MarkRestart(3), then PlayMusic(0). With music off the mark is still logged but no
    // PlayMusic, and the next click gives ResumeMusic(0). In DirectX mode StopBGM(false) leaves
    // the music current; in media mode it forgets it, so clicking off and on afterwards plays
    // nothing. Switching off by the menu keeps the music current in both.
    return {
        {"directx_a_lost_game",
         nullptr,
         {
             {Op::PlayBGM, 4, {"MarkRestart(-1)", "PlayMusic(3)"}, 4}, // title
             {Op::StopBGM, 0, {"StopMusic"}, 4},                       // StartGame
             {Op::PlayBGM, 1, {"MarkRestart(3)", "PlayMusic(0)"}, 1},  // clock starts
             {Op::PlaySE, 1, {"PlayEffect(0)"}, 1},                    // RevealMines
             {Op::StopBGM, 0, {"StopMusic"}, 1},
             {Op::StopBGM, 0, {"StopMusic"}, 1},                      // gsLost tick 0
             {Op::PlayBGM, 3, {"MarkRestart(0)", "PlayMusic(2)"}, 3}, // gsLost tick 1
             {Op::StopBGM, 0, {"StopMusic"}, 3},                      // dialog closed
             {Op::StopBGM, 0, {"StopMusic"}, 3},                      // ResetGame
             {Op::PlayBGM, 4, {"MarkRestart(2)", "PlayMusic(3)"}, 4}, // gsResetting
             {Op::StopBGM, 0, {"StopMusic"}, 4},                      // FormClose
             {Op::StopSE, 0, {"StopEffect(0)"}, 4},
         },
         {}},
        {"directx_music_off_and_on_resumes",
         nullptr,
         {
             {Op::PlayBGM, 4, {"MarkRestart(-1)", "PlayMusic(3)"}, 4},
             {Op::ClickBGM, 0, {"StopMusic"}, 4},
             {Op::ClickBGM, 0, {"ResumeMusic(3)"}, 4},
         },
         {}},
        {"directx_music_turned_on_during_a_game_starts_music_1",
         nullptr,
         {
             {Op::PlayBGM, 4, {"MarkRestart(-1)", "PlayMusic(3)"}, 4},
             {Op::ClickBGM, 0, {"StopMusic"}, 4},
             {Op::StopBGM, 0, {"StopMusic"}, 4},
             {Op::PlayBGM, 1, {"MarkRestart(3)"}, 1},
             {Op::ClickBGM, 0, {"ResumeMusic(0)"}, 1},
         },
         {}},
        {"directx_missing_music_leaves_none_current",
         nullptr,
         {
             {Op::PlayBGM, 1, {"MarkRestart(-1)", "PlayMusic(0)"}, 1},
             {Op::StopBGM, 0, {"StopMusic"}, 1}, // winning click
             {Op::PlayBGM, 2, {}, 0},
             {Op::StopBGM, 0, {}, 0},
             {Op::ClickBGM, 0, {}, 0},
             {Op::ClickBGM, 0, {}, 0},
         },
         {"music01.mid"}},
        {"directx_out_of_range_cues_do_nothing",
         nullptr,
         {
             {Op::PlayBGM, 4, {"MarkRestart(-1)", "PlayMusic(3)"}, 4},
             {Op::PlayBGM, 5, {}, 0},
             {Op::PlayBGMResume, 0, {}, 0},
             {Op::PlaySE, 2, {}, 0},
             {Op::PlaySE, 0, {}, 0},
         },
         {}},
        {"directx_effects_switch",
         nullptr,
         {
             {Op::ClickSE, 0, {"StopEffect(0)"}, 0},
             {Op::PlaySE, 1, {}, 0},
             {Op::ClickSE, 0, {}, 0},
             {Op::PlaySE, 1, {"PlayEffect(0)"}, 0},
         },
         {}},
        {"media_a_won_game",
         kMode2,
         {
             {Op::PlayBGM, 4, {"RewindPiece(3)", "PlayPiece(3,notify)"}, 4},
             {Op::StopBGM, 0, {"StopPiece(3)"}, 0},
             {Op::PlayBGM, 1, {"RewindPiece(0)", "PlayPiece(0,notify)"}, 1},
             {Op::StopBGM, 0, {"StopPiece(0)"}, 0}, // winning click
             {Op::PlayBGM, 2, {"RewindPiece(1)", "PlayPiece(1,notify)"}, 2},
             {Op::Notify, 0, {"RewindPiece(1)", "PlayPiece(1,notify)"}, 2}, // loops
             {Op::StopBGM, 0, {"StopPiece(1)"}, 0},
             {Op::StopBGM, 0, {}, 0},
             {Op::Notify, 0, {}, 0},
         },
         {}},
        {"media_music_off_after_a_forgetting_stop_plays_nothing",
         kMode2,
         {
             {Op::PlayBGM, 4, {"RewindPiece(3)", "PlayPiece(3,notify)"}, 4},
             {Op::StopBGM, 0, {"StopPiece(3)"}, 0},
             {Op::ClickBGM, 0, {}, 0},
             {Op::ClickBGM, 0, {}, 0},
         },
         {}},
        {"media_music_off_and_on_resumes_without_rewind",
         kMode2,
         {
             {Op::PlayBGM, 3, {"RewindPiece(2)", "PlayPiece(2,notify)"}, 3},
             {Op::ClickBGM, 0, {"StopPiece(2)"}, 3},
             {Op::Notify, 0, {}, 3},
             {Op::PlayBGM, 1, {"RewindPiece(0)"}, 1},
             {Op::ClickBGM, 0, {"PlayPiece(0,notify)"}, 1},
         },
         {}},
        {"media_effects",
         kMode2,
         {
             {Op::PlaySE, 1, {"RewindEffect(0)", "PlayEffect(0)"}, 0},
             {Op::StopSE, 0, {"StopEffect(0)"}, 0},
             {Op::ClickSE, 0, {"StopEffect(0)"}, 0},
             {Op::PlaySE, 1, {"RewindEffect(0)"}, 0},
         },
         {}},
        {"silent_cues_do_nothing",
         kMode0,
         {
             {Op::PlayBGM, 4, {}, 0},
             {Op::PlaySE, 1, {}, 0},
             {Op::StopBGM, 0, {}, 0},
             {Op::StopSE, 0, {}, 0},
             {Op::ClickBGM, 0, {}, 0},
             {Op::ClickSE, 0, {}, 0},
         },
         {}},
    };
}

class SoundCueTable : public ::testing::TestWithParam<CueCase> {};

TEST_P(SoundCueTable, AsksThePlayersStepByStep)
{
    const CueCase& c = GetParam();
    Setting setting;
    setting.szIni = c.szIni;
    // Compares whole names, so a name in vMissing has to be spelt as in Setting::vFiles; otherwise
    // nothing is removed and the row runs with the full set.
    std::erase_if(setting.vFiles, [&](const std::string& f) {
        return std::find(c.vMissing.begin(), c.vMissing.end(), f) != c.vMissing.end();
    });
    CueHarness h(setting);
    // Holds for rows with missing files too, as the prompter answers Yes by default.
    ASSERT_TRUE(h.m_bSetUp);
    for (size_t i = 0; i < c.vSteps.size(); ++i) {
        const Step& step = c.vSteps[i];
        // Clearing at each step makes vExpected the calls of that step alone, in order, so an
        // extra call fails just as a missing one does.
        h.m_log.clear();
        Perform(*h.m_pSound, step.op, step.n);
        EXPECT_EQ(h.m_log, step.vExpected) << "step " << i;
    }
    // Showing the current music plays it, so each step's is shown on a run
    // of its own.
    for (size_t nLast = 0; nLast < c.vSteps.size(); ++nLast) {
        // Steps 0 to nLast are replayed from a new start, so a row of 12 steps builds 12 harnesses
        // here and probes each once.
        CueHarness run(setting);
        for (size_t i = 0; i <= nLast; ++i)
            Perform(*run.m_pSound, c.vSteps[i].op, c.vSteps[i].n);
        EXPECT_EQ(CurrentMusicShown(run), c.vSteps[nLast].nCurBGM) << "step " << nLast;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundCueTable, ::testing::ValuesIn(CueCases()),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST(SoundMenuClicks, SwitchesFollowTheMenuAndDisabledItemsIgnoreClicks)
{
    CueHarness h(Setting{});
    // Both items start checked and are switched off and on again; the check in the menu and the
    // byte in the harness have to move together.
    h.m_pSound->mnuOptBGMClick();
    EXPECT_FALSE(h.m_pSound->Menu().bBGMChecked);
    EXPECT_EQ(h.m_bMusic, 0);
    h.m_pSound->mnuOptSEClick();
    EXPECT_FALSE(h.m_pSound->Menu().bSEChecked);
    EXPECT_EQ(h.m_bSoundEffect, 0);
    h.m_pSound->mnuOptBGMClick();
    h.m_pSound->mnuOptSEClick();
    EXPECT_TRUE(h.m_pSound->Menu().bBGMChecked);
    EXPECT_TRUE(h.m_pSound->Menu().bSEChecked);
    EXPECT_EQ(h.m_bMusic, 1);
    EXPECT_EQ(h.m_bSoundEffect, 1);

    // With no files both items are disabled and show unchecked although the bytes are still 1.
    // Check and byte differ here, and the clicks may change neither.
    Setting nothing;
    nothing.vFiles.clear();
    CueHarness empty(nothing);
    empty.m_pSound->mnuOptBGMClick();
    empty.m_pSound->mnuOptSEClick();
    EXPECT_FALSE(empty.m_pSound->Menu().bBGMChecked);
    EXPECT_FALSE(empty.m_pSound->Menu().bSEChecked);
    EXPECT_EQ(empty.m_bMusic, 1) << "a disabled item leaves its byte alone";
    EXPECT_EQ(empty.m_bSoundEffect, 1);
    EXPECT_TRUE(empty.m_log.empty());
}

// Instruments that turn out missing after set-up leave no music current,
// so the cues reach the music player no more; ones that come keep it.
TEST(LateInstruments, AFailureLeavesNoMusicCurrent)
{
    for (const bool bCome : {true, false}) {
        SCOPED_TRACE(bCome);
        Setting setting;
        setting.bInstrumentsLate = true;
        CueHarness h(setting);
        ASSERT_TRUE(h.m_bSetUp);
        // The cue comes before the report, so music 4 is already current when the outcome arrives
        // and a failure has to take that back.
        h.m_pSound->PlayBGM(4, false);
        // Calling an empty std::function throws, so this first makes sure that set-up handed over
        // its callback.
        ASSERT_TRUE(h.m_fnInstruments);
        h.m_fnInstruments(bCome);
        // A failure is told after set-up by one question; a success asks nothing.
        EXPECT_EQ(h.m_prompter.Asked().size(), bCome ? 0u : 1u);
        h.m_log.clear();
        // This stop reaches the player only while a music is current, so the log tells the
        // outcomes apart. As the keeping stop, it leaves music 4 current for the probe that
        // follows.
        h.m_pSound->StopBGM(true);
        EXPECT_EQ(h.m_log, bCome ? CallLog{"StopMusic"} : CallLog{});
        EXPECT_EQ(CurrentMusicShown(h), bCome ? 4 : 0);
    }
}

} // namespace
} // namespace kov::test
