#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace engine {

// Plain values put one after another into bytes, for another process of the same build to read
// back (the same layout on both sides: no byte order or padding is translated).
class ByteWriter {
public:
    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    void PutRaw(const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    }
    // A length, then the characters.
    void PutString(const std::string& text) {
        Put(static_cast<std::uint64_t>(text.size()));
        bytes.append(text);
    }
    std::string& Bytes() { return bytes; }
    void Clear() { bytes.clear(); }

private:
    std::string bytes;
};

// Reads a ByteWriter's values back in order. A read past the end fails and leaves the value.
class ByteReader {
public:
    explicit ByteReader(const std::string& bytes) : bytes(bytes) {}
    template <class T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    // `count` items of `size` bytes each, as a pointer into the bytes; null past the end.
    const char* Take(std::size_t count, std::size_t size) {
        if (size != 0 && count > (bytes.size() - at) / size) return nullptr;
        const char* p = bytes.data() + at;
        at += count * size;
        return p;
    }
    bool GetString(std::string& text) {
        std::uint64_t size = 0;
        if (!Get(size)) return false;
        const char* p = Take(static_cast<std::size_t>(size), 1);
        if (p == nullptr) return false;
        text.assign(p, static_cast<std::size_t>(size));
        return true;
    }
    bool AtEnd() const { return at == bytes.size(); }

private:
    const std::string& bytes;
    std::size_t at = 0;
};

}  // namespace engine
