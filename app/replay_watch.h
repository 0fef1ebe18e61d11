#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "game/game_record.h"

class QKeyEvent;

namespace kov {

class GameScreen;
class MineField;
class ReplayPlayer;
class SoundCues;

// A finished game shown again on the main window's screen, at its own pace
// times the chosen speed. The window hands it the keys while it runs;
// presses on the board never reach it, nor the game.
class ReplayWatch : public QObject {
    Q_OBJECT

public:
    ReplayWatch(MineField& field, GameScreen& screen, SoundCues& sound);
    ~ReplayWatch() override;

    void Start(const FinishedGame& game);
    void Stop();
    bool IsOn() const { return m_pPlayer != nullptr; }

    // + and - step the speed, Space pauses and resumes, Escape ends.
    // True when the key was one of these.
    bool KeyPressed(const QKeyEvent& event);

    // The title while it runs: the speed, and whether it stands.
    QString Title() const;
    // Times the game's own pace, 0.5 to 8.
    double Speed() const;
    bool IsPaused() const { return m_bPaused; }
    bool IsOver() const;

signals:
    void titleChanged(const QString& strTitle);
    // Escape: the window lays its own board again.
    void stopRequested();

private:
    void ChangeSpeed(int nStep);
    void Pause(bool bPaused);
    void Frame();

    MineField& m_field;
    GameScreen& m_screen;
    SoundCues& m_sound;
    std::unique_ptr<ReplayPlayer> m_pPlayer;
    QTimer m_frameTimer;
    QElapsedTimer m_sinceFrame;
    int m_nSpeedIndex = 1;
    // Real milliseconds times the speed in halves, carried to the next frame.
    std::int64_t m_nCarriedHalves = 0;
    bool m_bPaused = false;
};

} // namespace kov
