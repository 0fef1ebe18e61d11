#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for Qt's texts.
void PrintTo(const QString& strText, std::ostream* pOut);
void PrintTo(const QStringList& texts, std::ostream* pOut);

namespace kov::test {

// A program run to its end; the test reads what it said.
struct RunResult {
    bool bFinished = false;
    int nExitCode = -1;
    QString strOutput; // stdout and stderr together
};

RunResult RunProgram(const QString& strProgram, const QStringList& arguments,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                     int nTimeoutMs = 120000);

// The layout cmake --install and the package lay out below a prefix:
// every path is relative to it. Kept once for both tests.
QStringList InstalledFiles();

// The size in pixels of each hicolor icon the game installs.
const QList<int>& IconSizes();

} // namespace kov::test
