#include "core/DcsGUID.h"

#include <pthread.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

namespace ZORVA {

namespace {

// Process-wide generator: seeded on first use from getrandom, reseeded in a
// child after fork so parent and child never share a sequence.
struct Generator {
    std::mutex m_mutex;
    std::mt19937_64 m_engine;
    bool m_bSeeded = false;

    void SeedLocked() {
        uint32_t words[8] = {};
        size_t got = 0;
        while (got < sizeof(words)) {
            const ssize_t r = getrandom(reinterpret_cast<char*>(words) + got, sizeof(words) - got, 0);
            if (r > 0) {
                got += size_t(r);
            } else if (r < 0 && errno == EINTR) {
                continue;
            } else {
                std::random_device rd;  // no getrandom: fall back to the library's source
                for (uint32_t& w : words) w ^= rd();
                break;
            }
        }
        std::seed_seq seq(words, words + 8);
        m_engine.seed(seq);
        m_bSeeded = true;
    }

    // Four 31-bit draws.
    void Draw(uint32_t r[4]) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bSeeded) SeedLocked();
        for (int i = 0; i < 4; ++i) r[i] = static_cast<uint32_t>(m_engine() >> 33);
    }
};

Generator& GetGenerator();

void AtForkPrepare() { GetGenerator().m_mutex.lock(); }
void AtForkParent() { GetGenerator().m_mutex.unlock(); }
void AtForkChild() {
    Generator& g = GetGenerator();
    g.m_bSeeded = false;
    g.m_mutex.unlock();
}

Generator& GetGenerator() {
    static Generator* g = [] {
        Generator* p = new Generator;
        pthread_atfork(AtForkPrepare, AtForkParent, AtForkChild);
        return p;
    }();
    return *g;
}

struct Parts {
    uint32_t d1;
    uint16_t d2, d3;
    uint8_t d4[8];
};

Parts DrawParts() {
    uint32_t r[4];
    GetGenerator().Draw(r);
    Parts p;
    p.d1 = r[1];
    p.d2 = static_cast<uint16_t>(r[0] & 0xFFFF);
    p.d3 = static_cast<uint16_t>(r[0] >> 16);
    for (int i = 0; i < 4; ++i) {
        p.d4[i] = static_cast<uint8_t>((r[2] >> (8 * i)) & 0xFF);
        p.d4[4 + i] = static_cast<uint8_t>((r[3] >> (8 * i)) & 0xFF);
    }
    return p;
}

DcsString Hex(const Parts& p) {
    DcsString s;
    FormatString(s, "%08X.%04X.%04X.%02X%02X.%02X%02X%02X%02X%02X%02X", p.d1, unsigned(p.d2), unsigned(p.d3),
                 unsigned(p.d4[0]), unsigned(p.d4[1]), unsigned(p.d4[2]), unsigned(p.d4[3]), unsigned(p.d4[4]),
                 unsigned(p.d4[5]), unsigned(p.d4[6]), unsigned(p.d4[7]));
    return s;
}

DcsString Decimal(const Parts& p) {
    DcsString s;
    FormatString(s, "%010u.%05u.%05u.%03u%03u.%03u%03u%03u%03u%03u%03u", p.d1, unsigned(p.d2), unsigned(p.d3),
                 unsigned(p.d4[0]), unsigned(p.d4[1]), unsigned(p.d4[2]), unsigned(p.d4[3]), unsigned(p.d4[4]),
                 unsigned(p.d4[5]), unsigned(p.d4[6]), unsigned(p.d4[7]));
    return s;
}

unsigned long HexField(const std::string& s, size_t pos, size_t n) {
    const std::string f = s.substr(pos, n);
    return std::strtoul(f.c_str(), nullptr, 16);
}

}  // namespace

DcsGUID::DcsGUID() : m_nData1(0), m_nData2(0), m_nData3(0), m_nData4{0, 0, 0, 0, 0, 0, 0, 0} {}

void DcsGUID::Generate() {
    const Parts p = DrawParts();
    m_nData1 = p.d1;
    m_nData2 = p.d2;
    m_nData3 = p.d3;
    std::memcpy(m_nData4, p.d4, 8);
}

bool DcsGUID::Set(const std::string& str) {
    if (str.size() != 36) return false;
    m_nData1 = static_cast<uint32_t>(HexField(str, 0, 8));
    m_nData2 = static_cast<uint16_t>(HexField(str, 9, 4));
    m_nData3 = static_cast<uint16_t>(HexField(str, 14, 4));
    m_nData4[0] = static_cast<uint8_t>(HexField(str, 19, 2));
    m_nData4[1] = static_cast<uint8_t>(HexField(str, 21, 2));
    for (int i = 0; i < 6; ++i) m_nData4[2 + i] = static_cast<uint8_t>(HexField(str, 24 + 2 * size_t(i), 2));
    return true;
}

bool DcsGUID::Set(const DcsString& str) {
    const char* p = str.Get();
    return Set(std::string(p ? p : ""));
}

DcsString DcsGUID::AsString() const {
    Parts p{m_nData1, m_nData2, m_nData3, {}};
    std::memcpy(p.d4, m_nData4, 8);
    return Hex(p);
}

DcsString DcsGUID::AsDecimalString() const {
    Parts p{m_nData1, m_nData2, m_nData3, {}};
    std::memcpy(p.d4, m_nData4, 8);
    return Decimal(p);
}

DcsString DcsGUID::GenerateAsString() { return Hex(DrawParts()); }
DcsString DcsGUID::GenerateAsDecimalString() { return Decimal(DrawParts()); }

bool DcsGUID::operator==(const DcsGUID& guid) const {
    return m_nData1 == guid.m_nData1 && m_nData2 == guid.m_nData2 && m_nData3 == guid.m_nData3 &&
           std::memcmp(m_nData4, guid.m_nData4, 8) == 0;
}

}  // namespace ZORVA
