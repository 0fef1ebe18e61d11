/*
 * Gives a test a private folder on disk and moves whole files in and out as raw bytes. Paths from
 * File are usable only while the TempFolder lives, because its destructor deletes the tree.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <cstdlib>

namespace kov::test {

// A fresh folder under /tmp for one test, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X in place, so it needs writable storage, and afterwards the
        // string holds the real name.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kov_records_XXXXXX").string();
        if (mkdtemp(strTemplate.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_Path = strTemplate;
    }
    ~TempFolder()
    {
        // With an error_code, a failed removal is not thrown out of the destructor, which would
        // end the test program.
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::string File(const std::string& strName) const { return (m_Path / strName).string(); }

private:
    std::filesystem::path m_Path;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

template <typename Bytes>
void WriteBytes(const std::string& strPath, const Bytes& bytes)
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace kov::test
