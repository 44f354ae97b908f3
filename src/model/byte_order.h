// Little- and big-endian field access at byte offsets. Protocol and file code goes
// through these helpers instead of hand-written shifts.
#pragma once

#include <cstdint>

namespace vl {

inline uint16_t readLE16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t readLE32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t readBE16(const uint8_t *p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t readBE32(const uint8_t *p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline void writeLE16(uint8_t *p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void writeLE32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void writeBE16(uint8_t *p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void writeBE32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Reverses a 2- or 4-byte field in place: the conversion between wire and host order.
inline void swap16At(uint8_t *block, int offset) {
    uint8_t t = block[offset];
    block[offset] = block[offset + 1];
    block[offset + 1] = t;
}
inline void swap32At(uint8_t *block, int offset) {
    uint8_t t = block[offset];
    block[offset] = block[offset + 3];
    block[offset + 3] = t;
    t = block[offset + 1];
    block[offset + 1] = block[offset + 2];
    block[offset + 2] = t;
}

} // namespace vl
