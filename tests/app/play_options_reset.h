#pragma once

#include <QFile>
#include <QSettings>
#include <QString>

namespace kov::test {

// The config file under the test's own XDG_CONFIG_HOME.
inline QString ConfigFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kovarine/kovarine.conf");
}

// Back to no choices at all: the window tests that run after in the same
// process rely on the defaults.
inline void ForgetEveryChoice()
{
    QSettings file(ConfigFile(), QSettings::NativeFormat);
    file.clear();
    file.sync();
    QFile::remove(ConfigFile());
}

} // namespace kov::test
