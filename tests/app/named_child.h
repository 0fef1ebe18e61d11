#pragma once

#include <stdexcept>
#include <string>

#include <QObject>
#include <QString>

namespace kov::test {

// A window's part found by its object name, as a reader of the design finds
// it; a missing one fails the test loudly instead of crashing it.
template <typename T>
T& NamedChild(const QObject& parent, const char* pszName)
{
    T* pChild = parent.findChild<T*>(QString::fromLatin1(pszName));
    if (pChild == nullptr)
        throw std::runtime_error(std::string("no child named ") + pszName);
    return *pChild;
}

} // namespace kov::test
