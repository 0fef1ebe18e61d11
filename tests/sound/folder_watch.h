#pragma once

#include <string>
#include <vector>

namespace kov::test {

// The names made in a folder (created or renamed into it) while it is
// watched, as the kernel reports them: a file made and removed again still
// counts, which a look at the folder afterwards would miss.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& strFolder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // What was made since the watch began or the last call.
    std::vector<std::string> Made();

private:
    int m_hNotify;
};

} // namespace kov::test
