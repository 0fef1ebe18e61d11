/*
 * Runs outside programs for the install and package tests and holds the list of paths that both
 * expect below their prefix. Extending the list or the icon sizes here changes what both tests
 * demand.
 */
#include "installed_game.h"

// These overloads stay in the global namespace, where Qt's own types live; GoogleTest would not
// find them by argument-dependent lookup in kov::test.
void PrintTo(const QString& strText, std::ostream* pOut) { *pOut << '"' << strText.toStdString() << '"'; }

void PrintTo(const QStringList& texts, std::ostream* pOut)
{
    *pOut << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace kov::test {

RunResult RunProgram(const QString& strProgram, const QStringList& arguments, const QProcessEnvironment& env,
                     int nTimeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strProgram, arguments);
    RunResult result;
    // False on a timeout and also when the program could not be started.
    result.bFinished = process.waitForFinished(nTimeoutMs);
    if (!result.bFinished)
        process.kill();
    // Collects the killed process, so that its exit status and last output are settled before they
    // are read.
    process.waitForFinished();
    // A crash or a kill has no usable exit code and is reported as -1.
    result.nExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.strOutput = QString::fromUtf8(process.readAll());
    if (!result.bFinished || process.exitStatus() != QProcess::NormalExit)
        result.strOutput += process.errorString();
    return result;
}

const QList<int>& IconSizes()
{
    static const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QStringList InstalledFiles()
{
    QStringList files{
        QStringLiteral("bin/kovarine"),
        QStringLiteral("share/applications/org.kovarine.Kovarine.desktop"),
        QStringLiteral("share/metainfo/org.kovarine.Kovarine.metainfo.xml"),
        QStringLiteral("share/mime/packages/org.kovarine.Kovarine.xml"),
        QStringLiteral("share/man/man6/kovarine.6"),
        QStringLiteral("share/kovarine/sounds/kov_snds.ini"),
        QStringLiteral("share/kovarine/sounds/effect00.wav"),
    };
    for (const char* pszPicture : {"hexas0", "hexas1", "hexas2", "hexas3", "hexas4", "hexas5", "title", "logo"})
        files << QStringLiteral("share/kovarine/pics/%1.bmp").arg(QLatin1String(pszPicture));
    // Two digits, padded with zero: music00.mid to music03.mid.
    for (int nPiece = 0; nPiece < 4; ++nPiece)
        files << QStringLiteral("share/kovarine/sounds/music%1.mid").arg(nPiece, 2, 10, QLatin1Char('0'));
    // Both %1 take the same number, so 16 gives 16x16.
    for (const int nSize : IconSizes())
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/org.kovarine.Kovarine.png").arg(nSize);
    return files;
}

} // namespace kov::test
