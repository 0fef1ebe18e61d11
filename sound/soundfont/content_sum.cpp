#include "sound/soundfont/content_sum.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace kov {

namespace {

uint64_t Mix(uint64_t nSum, uint64_t nWord)
{
    nSum ^= nWord * 0x87c37b91114253d5ULL;
    return ((nSum << 31) | (nSum >> 33)) * 0x4cf5ad432745937fULL;
}

// So that every bit of the last words reaches every bit of the value.
uint64_t Finish(uint64_t n)
{
    n ^= n >> 33;
    n *= 0xff51afd7ed558ccdULL;
    n ^= n >> 33;
    n *= 0xc4ceb9fe1a85ec53ULL;
    return n ^ (n >> 33);
}

uint64_t Word(const uint8_t* p)
{
    uint64_t n;
    std::memcpy(&n, p, sizeof n);
    return n;
}

} // namespace

void ContentSum::Add(std::span<const uint8_t> bytes)
{
    m_nLength += bytes.size();
    while (!bytes.empty()) {
        if (m_nTail == 0 && bytes.size() >= sizeof m_aTail) {
            for (; bytes.size() >= sizeof m_aTail; bytes = bytes.subspan(sizeof m_aTail))
                m_n = Mix(m_n, Word(bytes.data()));
            continue;
        }
        const size_t nTake = std::min(sizeof m_aTail - m_nTail, bytes.size());
        std::memcpy(m_aTail + m_nTail, bytes.data(), nTake);
        m_nTail += nTake;
        bytes = bytes.subspan(nTake);
        if (m_nTail == sizeof m_aTail) {
            m_n = Mix(m_n, Word(m_aTail));
            m_nTail = 0;
        }
    }
}

uint64_t ContentSum::Value() const
{
    uint8_t aLast[8] = {};
    std::memcpy(aLast, m_aTail, m_nTail);
    return Finish(Mix(Mix(m_n, Word(aLast)), m_nLength));
}

std::optional<uint64_t> SumOfFile(const std::string& strPath)
{
    // Non-blocking, so that a pipe under the name cannot stop the start.
    const int hFile = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (hFile < 0)
        return std::nullopt;
    ContentSum sum;
    std::vector<uint8_t> vBlock(1 << 20);
    ssize_t nRead;
    while ((nRead = read(hFile, vBlock.data(), vBlock.size())) != 0) {
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            break;
        sum.Add(std::span(vBlock.data(), static_cast<size_t>(nRead)));
    }
    close(hFile);
    if (nRead != 0)
        return std::nullopt;
    return sum.Value();
}

} // namespace kov
