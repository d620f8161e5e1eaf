/*
 * Follows one StreamBuffer through fills of 1000, 300, 1500 and 0 bytes. Contents are read back
 * from GL and the storage size is asked of the driver, so the class's own bookkeeping is not taken
 * on trust. The order matters: each expectation rests on the capacity left by the fills before it.
 */
#include "engine/render/StreamBuffer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tests/engine/render/HeadlessGlTest.h"

namespace Engine {
namespace {

using StreamBufferTest = HeadlessGlTest;

// aBytes must not exceed the storage, or GL reports an error and the zeros stay in place. The
// buffer is left bound.
std::vector<unsigned char> ReadBack(const StreamBuffer& aBuffer, std::size_t aBytes) {
    std::vector<unsigned char> bytes(aBytes);
    glBindBuffer(GL_ARRAY_BUFFER, aBuffer.Id());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(aBytes), bytes.data());
    return bytes;
}

GLint StorageSize(const StreamBuffer& aBuffer) {
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, aBuffer.Id());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    return size;
}

TEST_F(StreamBufferTest, KeepsItsStorageAcrossFramesAndGrowsOnlyWhenDataDoesNotFit) {
    StreamBuffer buffer;
    std::vector<unsigned char> data(1000);
    // The values wrap round after 255, which is well defined for unsigned bytes.
    std::iota(data.begin(), data.end(), static_cast<unsigned char>(0));
    buffer.Fill(GL_ARRAY_BUFFER, data.data(), data.size());
    EXPECT_EQ(buffer.Capacity(), 1000u);
    EXPECT_EQ(ReadBack(buffer, 1000), data);

    std::vector<unsigned char> smaller(300, 7);
    buffer.Fill(GL_ARRAY_BUFFER, smaller.data(), smaller.size());
    EXPECT_EQ(StorageSize(buffer), 1000) << "the storage is kept, not made anew for the smaller frame";
    EXPECT_EQ(ReadBack(buffer, 300), smaller);

    std::vector<unsigned char> larger(1500, 9);
    buffer.Fill(GL_ARRAY_BUFFER, larger.data(), larger.size());
    // Twice the old 1000 is enough for 1500 bytes.
    EXPECT_EQ(buffer.Capacity(), 2000u) << "it doubles, so growing frames reallocate rarely";
    EXPECT_EQ(StorageSize(buffer), 2000);
    EXPECT_EQ(ReadBack(buffer, 1500), larger);

    buffer.Fill(GL_ARRAY_BUFFER, nullptr, 0);  // an empty frame
    EXPECT_EQ(StorageSize(buffer), 2000);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace Engine
