#pragma once
// A GL buffer refilled every frame. Its storage keeps one size, grown (to twice what is needed) only
// when a frame's data does not fit; each fill orphans it (the frame still being drawn keeps the old
// storage, so writing never waits) and writes the data with glBufferSubData. With a steady size the
// driver recycles the storage, and the window's frame limit bounds how many copies are alive.
#include <cstddef>

namespace Engine {

class StreamBuffer {
public:
    // Makes the buffer in the current GL context, with no storage yet.
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    unsigned int Id() const { return _id; }
    // Bytes of storage the buffer has.
    std::size_t Capacity() const { return _capacity; }
    // Binds the buffer to aTarget (GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, ...) and writes aBytes
    // of aData at its start; it stays bound.
    void Fill(unsigned int aTarget, const void* aData, std::size_t aBytes);

private:
    unsigned int _id = 0;
    std::size_t _capacity = 0;
};

} // namespace Engine
