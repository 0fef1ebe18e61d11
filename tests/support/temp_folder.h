/*
 * Lets a test read and write whole files as bytes and keep them in a folder that lives as long as
 * its TempFolder object.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace kov::test {

inline std::vector<std::uint8_t> ReadBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Bytes needs data() and size() over one-byte elements, since size() is passed on as the number of
// bytes.
template <typename Bytes>
void WriteBytes(const std::string& strPath, const Bytes& bytes)
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system temp folder for one test, removed with
// everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kov_test_XXXXXX").string();
        // mkdtemp puts the real name in place of the X's inside the string itself, so the path is
        // taken only afterwards.
        if (mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = strTemplate;
    }
    ~TempFolder()
    {
        // With an error code remove_all reports a failed removal there and does not throw it out
        // of the destructor.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& strName) const { return (m_path / strName).string(); }

    // Writes strName (subfolders made as needed) and returns its path.
    template <typename Bytes>
    std::string Write(const std::string& strName, const Bytes& bytes) const
    {
        const std::filesystem::path path = m_path / strName;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path.string(), bytes);
        return path.string();
    }

private:
    std::filesystem::path m_path;
};

} // namespace kov::test
