#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kov::test {

// A virtual X display of the test's own: Xvfb picks a free display number
// itself (-displayfd), so tests running side by side never meet. It ends
// with the object.
class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // ":N", empty when Xvfb did not come up.
    const QString& Name() const { return m_strName; }

    // The titles of the shown top-level windows whose title contains
    // strPart, once there is at least one, or empty after nTimeoutMs.
    QStringList WaitForWindows(const QString& strPart, int nTimeoutMs) const;

private:
    QProcess m_xvfb;
    QString m_strName;
};

} // namespace kov::test
