#pragma once

// Reading the pause probe (pause_probe.cpp) from a test: what it printed,
// and what play looks like while the window is away and once it is back.
// Needs KOV_PAUSE_PROBE, the probe's path.

#include <functional>
#include <optional>
#include <vector>

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include "game/mine_field.h"

namespace kov::test {

// What the pause probe printed at one moment.
struct ProbeReport {
    int nClockMs = -1; // -1 while no clock is shown
    int nCentre = -1;
    bool bActive = false;
    bool bMinimised = false;
};

inline ProbeReport ParseReport(const QString& strLine)
{
    ProbeReport report;
    for (const QString& strField : strLine.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString strName = strField.section(QLatin1Char('='), 0, 0);
        const QString strValue = strField.section(QLatin1Char('='), 1);
        if (strName == QLatin1String("clock") && strValue.size() == 8)
            report.nClockMs = strValue.mid(0, 2).toInt() * 60000 + strValue.mid(3, 2).toInt() * 1000 +
                              strValue.mid(6, 2).toInt() * 10;
        else if (strName == QLatin1String("centre"))
            report.nCentre = strValue.toInt();
        else if (strName == QLatin1String("active"))
            report.bActive = strValue == QLatin1String("1");
        else if (strName == QLatin1String("minimised"))
            report.bMinimised = strValue == QLatin1String("1");
    }
    return report;
}

// The probe's main window, started with env (the display's or the
// compositor's), and its reports.
class PauseProbe {
public:
    PauseProbe(const QProcessEnvironment& env, const QString& strFolder)
    {
        m_probe.setProcessEnvironment(env);
        m_probe.start(QStringLiteral(KOV_PAUSE_PROBE), {strFolder});
    }
    ~PauseProbe()
    {
        m_probe.kill();
        m_probe.waitForFinished(5000);
    }

    // The first report that passes isWanted, or an empty one after the wait.
    std::optional<ProbeReport> WaitFor(const std::function<bool(const ProbeReport&)>& isWanted, int nTimeoutMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < nTimeoutMs) {
            while (m_probe.canReadLine()) {
                const ProbeReport report = ParseReport(QString::fromLatin1(m_probe.readLine()).trimmed());
                if (isWanted(report))
                    return report;
            }
            m_probe.waitForReadyRead(100);
        }
        return std::nullopt;
    }

    // Every report of the next nMs.
    std::vector<ProbeReport> ReportsFor(int nMs)
    {
        std::vector<ProbeReport> reports;
        WaitFor(
            [&reports](const ProbeReport& report) {
                reports.push_back(report);
                return false;
            },
            nMs);
        return reports;
    }

private:
    QProcess m_probe;
};

inline bool IsPlaying(const ProbeReport& report)
{
    // The centre is opened at the start, and shows its count (0) in play.
    return report.bActive && !report.bMinimised && report.nCentre == 0 && report.nClockMs > 0;
}

// While away, the board is covered and the clock stands, whatever the
// length of the absence; back, the clock goes on from where it stood.
inline void ExpectPausedThenResumed(PauseProbe& probe, const std::function<void()>& comeBack)
{
    const std::optional<ProbeReport> away = probe.WaitFor([](const ProbeReport& r) { return r.nCentre == scCovered; });
    ASSERT_TRUE(away.has_value()) << "the board was not hidden";
    for (const ProbeReport& report : probe.ReportsFor(1500)) {
        EXPECT_EQ(report.nCentre, scCovered);
        EXPECT_EQ(report.nClockMs, away->nClockMs) << "the clock ran on while away";
    }
    comeBack();
    const std::optional<ProbeReport> back = probe.WaitFor(IsPlaying);
    ASSERT_TRUE(back.has_value()) << "play did not resume";
    // Less than the 1.5 s away went onto the clock.
    EXPECT_LT(back->nClockMs, away->nClockMs + 1000);
    EXPECT_TRUE(probe.WaitFor([&away](const ProbeReport& r) { return r.nClockMs > away->nClockMs + 100; }).has_value())
        << "the clock did not run again";
}

} // namespace kov::test
