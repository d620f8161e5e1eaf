/*
 * Streams data into a GL buffer whose storage never shrinks.
 */
#include "engine/render/StreamBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace Engine {

StreamBuffer::StreamBuffer() { glGenBuffers(1, &_id); }

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &_id); }

void StreamBuffer::Fill(unsigned int aTarget, const void* aData, std::size_t aBytes) {
    glBindBuffer(aTarget, _id);
    // From a capacity of 100, a need of 120 gives 200 and a need of 500 gives 500.
    if (aBytes > _capacity) _capacity = std::max(aBytes, _capacity * 2);
    if (_capacity == 0) return;
    glBufferData(aTarget, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    if (aBytes > 0) glBufferSubData(aTarget, 0, static_cast<GLsizeiptr>(aBytes), aData);
}

} // namespace Engine
